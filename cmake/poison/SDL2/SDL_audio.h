#error "SDL belongs to src/host/sdl; the core library must not include it"
