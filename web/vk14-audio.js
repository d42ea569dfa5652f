// The page's sound output, on the browser's audio thread: a ring of stereo
// frames that the program's mixing fills from the page (it asks for more
// whenever the ring runs low) and that this processor plays out 128 frames
// at a time. The frames come at full volume, well ahead; the music volume
// is applied here, as the frames go out, so that a volume step is heard
// within milliseconds of the page's word however far ahead the ring is
// filled (and the page wakes for the sound only a few times a second).
'use strict';
class Vk14Player extends AudioWorkletProcessor {
  constructor(options) {
    super();
    const o = options.processorOptions || {};
    this.chunk = o.chunk || 4096;       // frames asked for at a time
    this.low = o.low || this.chunk;     // ask for more below this many
    this.capacity = 4 * this.chunk;
    this.ring = new Int16Array(this.capacity * 2);
    this.read = 0;
    this.count = 0;
    this.asked = 0;     // frames asked for and not yet arrived
    this.quiet = 0;     // frames to wait before asking again after silence
    this.volume = 64;   // 0..64, as the program sets it
    this.underruns = 0;
    this.port.onmessage = (e) => this.take(e.data);
  }
  take(m) {
    if (m.volume !== undefined) {
      this.volume = m.volume;
      this.port.postMessage({volumeApplied: m.volume, id: m.id});
    }
    if (m.flush) {
      this.count = 0;
      this.quiet = 0;
    }
    if (m.silent) {
      this.asked = 0;
      this.quiet = m.silent;
    }
    if (m.samples) {
      const s = m.samples;  // interleaved left, right, 16-bit
      const frames = Math.min(s.length >> 1, this.capacity - this.count);
      let at = (this.read + this.count) % this.capacity;
      for (let i = 0; i < frames; ++i) {
        this.ring[2 * at] = s[2 * i];
        this.ring[2 * at + 1] = s[2 * i + 1];
        at = at + 1 === this.capacity ? 0 : at + 1;
      }
      this.count += frames;
      this.asked = Math.max(0, this.asked - (s.length >> 1));
    }
  }
  process(inputs, outputs) {
    const out = outputs[0];
    const left = out[0], right = out[1] || out[0];
    const n = left.length;
    const have = Math.min(n, this.count);
    // sample * volume / 64, rounded toward zero, as the program scales.
    const v = this.volume;
    for (let i = 0; i < have; ++i) {
      const l = this.ring[2 * this.read], r = this.ring[2 * this.read + 1];
      left[i] = (v >= 64 ? l : Math.trunc(l * v / 64)) / 32768;
      right[i] = (v >= 64 ? r : Math.trunc(r * v / 64)) / 32768;
      this.read = this.read + 1 === this.capacity ? 0 : this.read + 1;
    }
    if (have < n) {
      left.fill(0, have);
      right.fill(0, have);
      if (this.playing && this.asked > 0) ++this.underruns;
    }
    this.count -= have;
    this.playing = have > 0;
    if (this.quiet > 0) {
      this.quiet -= n;
      return true;
    }
    if (this.count + this.asked < this.low) {
      this.asked += this.chunk;
      this.port.postMessage({need: this.chunk, level: this.count, underruns: this.underruns});
    }
    return true;
  }
}
registerProcessor('vk14-player', Vk14Player);
