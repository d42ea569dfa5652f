# Sourced by the web page's test scripts: serves build/web on the loopback
# from a free port (WEB_PORT, else the first free one of FIRST..FIRST+99)
# and waits until it answers. Sets PORT and SPID (the server, to kill).
#   serve_web FIRST LOG
serve_web() {
  PORT=${WEB_PORT:-$(python3 -c '
import socket, sys
first = int(sys.argv[1])
for p in range(first, first + 100):
    s = socket.socket()
    try:
        s.bind(("127.0.0.1", p)); print(p); break
    except OSError: pass
    finally: s.close()' "$1")}
  python3 -m http.server "$PORT" --bind 127.0.0.1 --directory build/web >"$2" 2>&1 &
  SPID=$!
  for _ in $(seq 50); do
    python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$PORT/files.json')" 2>/dev/null && break
    sleep 0.1
  done
}
