/*
 * Gives the page its sound output through embedded JavaScript, with four thin C++ functions in
 * front. Opening builds a context, a gain node and a player node, held together in
 * Module.vk14Audio; the other calls look that object up and do nothing while it is null. Sound is
 * pulled: the player asks for frames, mix calls into the program, and the samples go back. The
 * worklet loads asynchronously, so its callbacks first check that their output is still the
 * current one.
 */
#include "host/web/web_audio.h"

#include <emscripten.h>

namespace host {

namespace {

// The worklet's ring holds one to two chunks of frames at full volume; the
// volume goes to it on its own, applied as the frames go out.
EM_JS(int, vk14_audio_open, (int rate_hz, int chunk), {
  var AC = window.AudioContext || window.webkitAudioContext;
  if (!AC) return 0;
  var ctx;
  try {
    // A browser may refuse the requested rate; the second try takes its default, and the caller
    // learns the real rate from the return value.
    ctx = new AC({sampleRate : rate_hz, latencyHint : 'interactive'});
  } catch (e) {
    try {
      ctx = new AC();
    } catch (e2) {
      return 0;
    }
  }
  var gain = ctx.createGain();
  gain.gain.value = Module.vk14Muted ? 0 : 1;
  gain.connect(ctx.destination);
  var a = Module.vk14Audio = {ctx : ctx, gain : gain, node : null, volume : 64, underruns : 0, asks : 0};
  // n frames of the program's mixing at full volume, as 16-bit samples (a
  // copy, handed over to the audio thread); null when nothing plays.
  function mix(n) {
    var ptr = Module._vk14_web_mix(n);
    // The pointer counts bytes and HEAP16 counts 16-bit samples, hence the shift; two channels
    // make 8192 frames 16384 samples.
    return ptr ? HEAP16.slice(ptr >> 1, (ptr >> 1) + 2 * n) : null;
  }
  a.send = function(message) {
    // A script processor has no port and reads a.volume itself. Before the worklet is ready there
    // is no node either, and the volume kept in a.volume is posted once it is.
    if (a.node && a.node.port) a.node.port.postMessage(message);
  };
  function scriptProcessor() {
    if (Module.vk14Audio != a || !ctx.createScriptProcessor) return;
    var node = a.node = ctx.createScriptProcessor(4096, 0, 2);
    node.onaudioprocess = function(ev) {
      var left = ev.outputBuffer.getChannelData(0), right = ev.outputBuffer.getChannelData(1);
      var s = mix(left.length), v = a.volume;
      for (var i = 0; i < left.length; ++i) {
        // Scaled as an integer sample first, then to the -1..1 range: 16384 at volume 32 becomes
        // 8192, then 0.25.
        left[i] = s ? Math.trunc(s[2 * i] * v / 64) / 32768 : 0;
        right[i] = s ? Math.trunc(s[2 * i + 1] * v / 64) / 32768 : 0;
      }
    };
    node.connect(gain);
  }
  if (ctx.audioWorklet && window.AudioWorkletNode) {
    ctx.audioWorklet.addModule('vk14-audio.js')
        .then(function() {
          // The output may have been closed or reopened while the module was loading.
          if (Module.vk14Audio != a) return;
          var node = a.node = new AudioWorkletNode(
              ctx, 'vk14-player',
              {numberOfInputs : 0, outputChannelCount : [2], processorOptions : {chunk : chunk}});
          node.port.onmessage = function(e) {
            if (Module.vk14Audio != a) return;
            var d = e.data;
            if (d.volumeApplied != undefined) {
              if (a.onVolumeApplied) a.onVolumeApplied(d);
              return;
            }
            ++a.asks;
            a.underruns = d.underruns;
            var s = mix(d.need);
            // The buffer is transferred, not copied again. With nothing to play the worklet still
            // gets an answer to its request.
            if (s)
              node.port.postMessage({samples : s}, [s.buffer]);
            else
              node.port.postMessage({silent : 2048});
          };
          node.port.postMessage({volume : a.volume});
          node.connect(gain);
        })
        .catch(scriptProcessor);
  } else {
    scriptProcessor();
  }
  if (!Module.vk14AudioGesture) {
    // Events that count as the user's say-so for sound.
    Module.vk14AudioGesture = function(e) {
      // Looked up at each event, so one set of listeners serves every later output too. They are
      // registered for the capture phase, ahead of handlers on the page's elements.
      var now = Module.vk14Audio;
      if (e.isTrusted && now && now.ctx.state == 'suspended') now.ctx.resume();
    };
    [ 'keydown', 'mousedown', 'pointerup', 'touchend' ].forEach(
        function(type) { window.addEventListener(type, Module.vk14AudioGesture, true); });
  }
  if (ctx.state == 'suspended') ctx.resume();
  return ctx.sampleRate;
});

EM_JS(void, vk14_audio_volume, (int volume), {
  var a = Module.vk14Audio;
  if (!a) return;
  a.volume = volume;
  a.volumeId = (a.volumeId || 0) + 1;
  a.send({volume : volume, id : a.volumeId});
});

EM_JS(void, vk14_audio_flush, (), {
  var a = Module.vk14Audio;
  if (a) a.send({flush : true});
});

// The shared object is cleared first, so a callback that arrives late finds its output no longer
// current; the handlers are detached before the context closes.
EM_JS(void, vk14_audio_close, (), {
  var a = Module.vk14Audio;
  if (!a) return;
  Module.vk14Audio = null;
  if (a.node) {
    if (a.node.port) a.node.port.onmessage = null;
    a.node.onaudioprocess = null;
    a.node.disconnect();
  }
  a.ctx.close();
});

}  // namespace

int OpenWebAudio(int rate_hz) { return vk14_audio_open(rate_hz, kWebAudioChunkFrames); }

void SetWebAudioVolume(int volume) { vk14_audio_volume(volume); }

void FlushWebAudio() { vk14_audio_flush(); }

void CloseWebAudio() { vk14_audio_close(); }

}  // namespace host
