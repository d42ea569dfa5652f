// The reader's controls for hands without a keyboard, and the page's own
// buttons: a bar of the keys a reader needs, swipes on the screen to turn
// pages, a real text field for the prompts (so a phone brings up its
// keyboard; its text goes to the program as typed text, composition
// included), fullscreen, mute, and the settings as a file to keep.
// Everything reaches the program the way a keyboard and a mouse would.
'use strict';
(function () {
  var page = window.vk14Page;
  var screen = document.getElementById('screen');
  var app = document.getElementById('app');

  // Keys and text, as the browser would deliver them from a keyboard.
  var CODES = {PgUp: 'PageUp', PgDn: 'PageDown', Esc: 'Escape', Backspace: 'Backspace', Enter: 'Enter',
    F1: 'F1', F4: 'F4'};
  function sendKey(name, alt) {
    var code = CODES[name] || name;
    document.dispatchEvent(new KeyboardEvent('keydown', {code: code, key: code, altKey: !!alt,
      bubbles: true, cancelable: true}));
  }
  function sendText(text) {
    for (var ch of text) {
      document.dispatchEvent(new KeyboardEvent('keydown', {key: ch, code: '', bubbles: true, cancelable: true}));
    }
  }
  page.sendKey = sendKey;
  page.sendText = sendText;

  // The program sizes the canvas to the room whenever the room changes (the
  // window, the bar, the text field, the console).
  if (window.ResizeObserver) {
    new ResizeObserver(function () { window.dispatchEvent(new Event('resize')); })
      .observe(document.getElementById('room'));
  }

  // A person who touches the screen gets the full bar, on any device: once
  // the touch is over (the picture shrinks for the bar, and a tap must land
  // where the finger was).
  function touched() {
    if (!document.body.classList.contains('touched')) {
      setTimeout(function () { document.body.classList.add('touched'); }, 400);
    }
  }
  window.addEventListener('touchend', touched, {capture: true, passive: true});

  // Browser keys the program never reads stay the browser's (reload, full
  // screen, developer tools ...; F8 is the text mirror's); Alt+Enter makes the whole page fullscreen,
  // so the picture keeps its own box and the pointer lands where it points.
  var BROWSER_KEYS = /^F(3|5|6|7|9|11|12)$/;
  window.addEventListener('keydown', function (e) {
    if (!e.isTrusted) return;
    if (BROWSER_KEYS.test(e.code)) { e.stopImmediatePropagation(); return; }
    if (e.altKey && (e.code === 'Enter' || e.code === 'NumpadEnter')) {
      e.stopImmediatePropagation();
      e.preventDefault();
      if (!e.repeat) toggleFullscreen();
    }
  }, true);

  // A button reacts to a tap at once, without the mouse events a browser
  // makes up after a touch (they would move the program's pointer).
  function onPress(el, run) {
    el.addEventListener('touchend', function (e) {
      if (e.cancelable) e.preventDefault();
      run(e);
    }, {passive: false});
    el.addEventListener('click', run);
    el.addEventListener('mousedown', function (e) { e.preventDefault(); });  // keeps the focus where it is
  }

  document.querySelectorAll('#bar [data-key], #bar [data-text]').forEach(function (el) {
    onPress(el, function () {
      if (el.dataset.typing) openTyping(el.dataset.typing, true);
      if (el.dataset.key) sendKey(el.dataset.key); else sendText(el.dataset.text);
    });
  });

  // Bookmarks by number: a digit recalls, after "Tárol" it stores (Alt+digit).
  var marks = document.getElementById('marks');
  var markStore = document.getElementById('mark-store');
  function togglePanel(button, panel) {
    panel.hidden = !panel.hidden;
    button.setAttribute('aria-expanded', String(!panel.hidden));
    page.emit('layout');
  }
  onPress(document.getElementById('marks-open'), function () {
    togglePanel(document.getElementById('marks-open'), marks);
  });
  onPress(markStore, function () {
    markStore.setAttribute('aria-pressed', String(markStore.getAttribute('aria-pressed') !== 'true'));
  });
  marks.querySelectorAll('[data-digit]').forEach(function (el) {
    onPress(el, function () {
      if (markStore.getAttribute('aria-pressed') === 'true') {
        sendKey('Digit' + el.dataset.digit, true);
        markStore.setAttribute('aria-pressed', 'false');
      } else {
        sendText(el.dataset.digit);
      }
    });
  });
  var more = document.getElementById('more');
  onPress(document.getElementById('more-open'), function () {
    togglePanel(document.getElementById('more-open'), more);
  });

  // Fullscreen: the page, not the canvas.
  function toggleFullscreen() {
    var d = document;
    if (d.fullscreenElement || d.webkitFullscreenElement) {
      (d.exitFullscreen || d.webkitExitFullscreen).call(d);
    } else {
      var request = app.requestFullscreen || app.webkitRequestFullscreen;
      if (request) {
        var done = request.call(app, {navigationUI: 'hide'});
        if (done && done.catch) done.catch(function () {});
      }
    }
  }
  page.toggleFullscreen = toggleFullscreen;
  var fullscreenButton = document.getElementById('fullscreen');
  if (!(app.requestFullscreen || app.webkitRequestFullscreen)) fullscreenButton.hidden = true;
  onPress(fullscreenButton, toggleFullscreen);

  // Mute, remembered between visits.
  var muteButton = document.getElementById('mute');
  function muted() {
    try { return localStorage.getItem('vk14-muted') === '1'; } catch (e) { return false; }
  }
  function showMute() {
    var on = muted();
    muteButton.setAttribute('aria-pressed', String(on));
    muteButton.setAttribute('aria-label', on ? 'Hang be' : 'Hang ki');
    if (window.Module && window.Module.vk14SetMuted) window.Module.vk14SetMuted(on);
  }
  onPress(muteButton, function () {
    try { localStorage.setItem('vk14-muted', muted() ? '0' : '1'); } catch (e) { /* this visit only */ }
    showMute();
  });
  page.muted = muted;
  page.on('ready', showMute);
  showMute();

  // Swipes on the screen turn pages; a tap is a click where the finger
  // was; a finger that rests or wanders is the held left button (dragging
  // the brightness knob). The finger's place is taken in screen pixels as
  // it touches, so a picture that moves meanwhile (the bar appearing) does
  // not move the click.
  var SWIPE_PX = 40, TAP_PX = 12, HOLD_MS = 300, POINTER_FIRST_MS = 80;
  var touch = null;
  // A point of the page in screen pixels, where the picture is now.
  function screenPixel(x, y) {
    var r = screen.getBoundingClientRect();
    return [Math.floor((x - r.left) * 640 / Math.max(1, r.width)), Math.floor((y - r.top) * 480 / Math.max(1, r.height))];
  }
  var POINTER = {mousemove: 0, mousedown: 1, mouseup: 2};
  function mouse(type, p) {
    if (window.Module && window.Module._vk14_web_pointer) window.Module._vk14_web_pointer(POINTER[type], p[0], p[1]);
  }
  function press() {
    if (!touch || touch.pressed) return;
    touch.pressed = true;
    clearTimeout(touch.timer);
    mouse('mousedown', touch.p0);
  }
  window.addEventListener('touchstart', function (e) {
    if (e.target !== screen) return;
    e.stopPropagation();
    if (e.cancelable) e.preventDefault();
    if (touch || e.touches.length !== 1) return;
    var t = e.touches[0];
    touch = {id: t.identifier, x0: t.clientX, y0: t.clientY, p0: screenPixel(t.clientX, t.clientY), t0: e.timeStamp,
      pressed: false, timer: setTimeout(press, HOLD_MS)};
    mouse('mousemove', touch.p0);  // the pointer comes to the finger first
  }, {capture: true, passive: false});
  window.addEventListener('touchmove', function (e) {
    if (!touch) return;
    e.stopPropagation();
    if (e.cancelable) e.preventDefault();
    for (var i = 0; i < e.changedTouches.length; ++i) {
      var t = e.changedTouches[i];
      if (t.identifier !== touch.id) continue;
      var dx = t.clientX - touch.x0, dy = t.clientY - touch.y0;
      if (!touch.pressed && Math.abs(dy) > TAP_PX && Math.abs(dy) > Math.abs(dx)) press();
      if (touch.pressed) mouse('mousemove', screenPixel(t.clientX, t.clientY));
    }
  }, {capture: true, passive: false});
  function touchEnd(e) {
    if (!touch) return;
    e.stopPropagation();
    if (e.cancelable) e.preventDefault();
    var t = null;
    for (var i = 0; i < e.changedTouches.length; ++i) {
      if (e.changedTouches[i].identifier === touch.id) t = e.changedTouches[i];
    }
    if (!t) return;
    var was = touch;
    touch = null;
    clearTimeout(was.timer);
    var dx = t.clientX - was.x0, dy = t.clientY - was.y0;
    if (was.pressed) {
      mouse('mouseup', screenPixel(t.clientX, t.clientY));
    } else if (e.type === 'touchend' && Math.abs(dx) >= SWIPE_PX && Math.abs(dx) > 2 * Math.abs(dy)) {
      sendKey(dx < 0 ? 'PgDn' : 'PgUp');
    } else if (e.type === 'touchend' && Math.abs(dx) <= TAP_PX && Math.abs(dy) <= TAP_PX) {
      // The program sees the pointer where the finger is before the press
      // (what lies under it lights up first, as under a mouse).
      setTimeout(function () {
        mouse('mousedown', was.p0);
        mouse('mouseup', was.p0);
      }, Math.max(0, POINTER_FIRST_MS - (e.timeStamp - was.t0)));
    }
  }
  window.addEventListener('touchend', touchEnd, {capture: true, passive: false});
  window.addEventListener('touchcancel', touchEnd, {capture: true, passive: false});

  // The text field of the prompts. What is typed into it goes to the program
  // as it changes (a finished composition at once, as one text); deleting
  // goes as Backspace; Enter as Enter.
  var form = document.getElementById('typing');
  var input = document.getElementById('type-in');
  var label = document.getElementById('type-label');
  var sent = '', composing = false, typingKind = '';
  // The program says when its prompts open and close; a button that opens
  // one opens the field at once (a phone shows its keyboard only for a
  // field focused in the tap), and closes it again if no prompt follows.
  var unconfirmed = 0;
  function openTyping(kind, tentative) {
    clearTimeout(unconfirmed);
    if (tentative) unconfirmed = setTimeout(closeTyping, 1000);
    if (typingKind === kind) return;
    typingKind = kind;
    input.value = '';
    sent = '';
    input.setAttribute('inputmode', kind === 'digits' ? 'numeric' : 'text');
    input.setAttribute('maxlength', kind === 'digits' ? '3' : '61');
    label.textContent = kind === 'digits' ? 'Oldal:' : 'Keresés:';
    document.body.classList.add('typing');
    input.focus({preventScroll: true});
    page.emit('layout');
  }
  function closeTyping() {
    clearTimeout(unconfirmed);
    if (!typingKind) return;
    typingKind = '';
    document.body.classList.remove('typing');
    if (document.activeElement === input) screen.focus({preventScroll: true});
    page.emit('layout');
  }
  page.openTyping = openTyping;
  page.closeTyping = closeTyping;
  // At a keyboard the program's own prompt is all it takes.
  page.on('typing', function (d) {
    if (!d.kind) closeTyping();
    else if (typingKind || document.body.classList.contains('touched')) openTyping(d.kind, false);
  });
  function feed() {
    if (composing) return;
    var value = input.value;
    var common = 0;
    while (common < sent.length && common < value.length && sent[common] === value[common]) ++common;
    for (var i = sent.length; i > common; --i) sendKey('Backspace');
    if (value.length > common) sendText(value.slice(common));
    sent = value;
  }
  input.addEventListener('compositionstart', function () { composing = true; });
  input.addEventListener('compositionend', function () { composing = false; feed(); });
  input.addEventListener('input', feed);
  input.addEventListener('keydown', function (e) {
    if (e.defaultPrevented || e.isComposing) return;  // the program has it already
    if (e.key === 'Backspace' && input.value === '') { e.preventDefault(); sendKey('Backspace'); }
    if (e.key === 'Escape') { e.preventDefault(); sendKey('Esc'); }
  });
  // Enter: the field starts empty again, as the program's does when it
  // goes on (a page number too large); the program closes the prompt.
  form.addEventListener('submit', function (e) {
    e.preventDefault();
    feed();
    sendKey('Enter');
    input.value = '';
    sent = '';
  });
  onPress(document.getElementById('type-enter'), function (e) {
    if (e.type === 'touchend') form.requestSubmit ? form.requestSubmit() : form.dispatchEvent(new Event('submit'));
  });

  // The settings as a file: VK#14.CFG (bookmarks, brightness) and SOUND.CFG
  // in one ZIP archive, the same files a PC's reader keeps beside itself.
  var SETTINGS = {'VK#14.CFG': 772, 'SOUND.CFG': 14};
  var crcTable = null;
  function crc32(bytes) {
    if (!crcTable) {
      crcTable = new Uint32Array(256);
      for (var n = 0; n < 256; ++n) {
        var c = n;
        for (var k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
        crcTable[n] = c >>> 0;
      }
    }
    var crc = 0xFFFFFFFF;
    for (var i = 0; i < bytes.length; ++i) crc = crcTable[(crc ^ bytes[i]) & 0xFF] ^ (crc >>> 8);
    return (crc ^ 0xFFFFFFFF) >>> 0;
  }
  function storedZip(files) {
    var parts = [], directory = [], offset = 0;
    function header(signature, name, bytes, central) {
      var size = central ? 46 : 30;
      var h = new DataView(new ArrayBuffer(size));
      var at = 0;
      function u16(v) { h.setUint16(at, v, true); at += 2; }
      function u32(v) { h.setUint32(at, v >>> 0, true); at += 4; }
      u32(signature);
      if (central) u16(10);
      u16(10); u16(0); u16(0); u16(0); u16(0x21);
      u32(crc32(bytes)); u32(bytes.length); u32(bytes.length); u16(name.length); u16(0);
      if (central) { u16(0); u16(0); u16(0); u32(0); u32(offset); }
      return new Uint8Array(h.buffer);
    }
    files.forEach(function (f) {
      var name = new TextEncoder().encode(f[0]);
      var local = header(0x04034B50, name, f[1], false);
      directory.push(header(0x02014B50, name, f[1], true), name);
      parts.push(local, name, f[1]);
      offset += local.length + name.length + f[1].length;
    });
    var dirSize = directory.reduce(function (s, p) { return s + p.length; }, 0);
    var end = new DataView(new ArrayBuffer(22));
    end.setUint32(0, 0x06054B50, true);
    end.setUint16(8, files.length, true);
    end.setUint16(10, files.length, true);
    end.setUint32(12, dirSize, true);
    end.setUint32(16, offset, true);
    return new Blob(parts.concat(directory, [new Uint8Array(end.buffer)]), {type: 'application/zip'});
  }
  // The files of a ZIP archive (stored or deflated): {name: Uint8Array}.
  function readZip(bytes) {
    var view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    var out = {}, at = 0, pending = [];
    while (at + 30 <= bytes.length && view.getUint32(at, true) === 0x04034B50) {
      var method = view.getUint16(at + 8, true), flags = view.getUint16(at + 6, true);
      var size = view.getUint32(at + 18, true), nameLength = view.getUint16(at + 26, true);
      var extra = view.getUint16(at + 28, true);
      if (flags & 8) break;  // sizes after the data: not an archive this page wrote
      var name = new TextDecoder().decode(bytes.subarray(at + 30, at + 30 + nameLength));
      var data = bytes.subarray(at + 30 + nameLength + extra, at + 30 + nameLength + extra + size);
      name = name.split('/').pop().toUpperCase();
      if (method === 0) {
        out[name] = data;
      } else if (method === 8 && window.DecompressionStream) {
        pending.push(new Response(new Blob([data]).stream().pipeThrough(new DecompressionStream('deflate-raw')))
          .arrayBuffer().then(function (n, b) { out[n] = new Uint8Array(b); }.bind(null, name)));
      }
      at += 30 + nameLength + extra + size;
    }
    return Promise.all(pending).then(function () { return out; });
  }
  function settingsNow() {
    var found = [];
    var FS = window.Module && window.Module.FS;
    return (FS ? Promise.resolve([]) : page.kept()).then(function (kept) {
      Object.keys(SETTINGS).forEach(function (name) {
        var path = page.RUN + '/' + name;
        var bytes = null;
        try { if (FS) bytes = FS.readFile(path); } catch (e) { /* none yet */ }
        kept.forEach(function (k) { if (k[0] === path) bytes = k[1]; });
        if (bytes) found.push([name, bytes]);
      });
      return found;
    });
  }
  onPress(document.getElementById('settings-export'), function () {
    settingsNow().then(function (files) {
      if (!files.length) {
        page.notice('Még nincs mit menteni: a beállítások a program első kilépésekor vagy első ' +
          'változásukkor jönnek létre.');
        return;
      }
      var link = document.createElement('a');
      link.href = URL.createObjectURL(storedZip(files));
      link.download = 'VK14-BEALLITASOK.ZIP';
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
    });
  });
  var fileInput = document.getElementById('settings-file');
  fileInput.multiple = true;
  onPress(document.getElementById('settings-import'), function () { fileInput.click(); });
  fileInput.addEventListener('change', function () {
    var chosen = Array.prototype.slice.call(fileInput.files);
    fileInput.value = '';
    Promise.all(chosen.map(function (file) {
      return file.arrayBuffer().then(function (b) {
        var bytes = new Uint8Array(b);
        if (bytes[0] === 0x50 && bytes[1] === 0x4B) return readZip(bytes);
        var one = {};
        one[file.name.toUpperCase()] = bytes;
        return one;
      });
    })).then(function (all) {
      var entries = [];
      all.forEach(function (files) {
        Object.keys(files).forEach(function (name) {
          if (SETTINGS[name] && files[name].length === SETTINGS[name]) {
            entries.push([page.RUN + '/' + name, new Uint8Array(files[name])]);
          }
        });
      });
      if (!entries.length) {
        page.notice('A kiválasztott fájlban nincs VK#14.CFG vagy SOUND.CFG (772, illetve 14 bájtos fájl).');
        return;
      }
      if (!window.confirm('A betöltött beállítások (' + entries.map(function (e) { return e[0].split('/').pop(); })
        .join(', ') + ') a mostaniak helyére lépnek, és a magazin újraindul. Folytatod?')) return;
      page.keep(entries).then(function (ok) { if (ok) location.reload(); });
    }).catch(function (e) {
      page.notice('A beállításfájl nem olvasható: ' + e.message);
    });
  });
})();
