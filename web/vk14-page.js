// The page around the reader: fetches the program and the data file
// (with a progress bar in bytes; the modules only when a music first
// plays), puts them into the program's file system with the settings kept in
// IndexedDB, starts it with the words of the address (?NOANIM&KIMENT) as its
// command line, shows the console lines beside the screen, keeps the
// settings files it writes and offers its exports as downloads. Every way
// the start can fail is said on the page, in Hungarian, with what to do.
//
// Other scripts of the page listen through window.vk14Page:
//   vk14Page.on('ready', fn)    the program runs (Module is there)
//   vk14Page.on('screen', fn)   a new picture is on the canvas ({top, bottom}: rows changed)
//   vk14Page.on('place', fn)    the reader shows another page ({name, page})
//   vk14Page.on('typing', fn)   a text prompt opened or closed ({kind: 'text' | 'digits' | ''})
//   vk14Page.on('ended', fn)    the program ended ({code})
'use strict';
(function () {
  var RUN = '/vk14', DRIVE_C = '/vk14c';
  var listeners = {};
  var page = window.vk14Page = {
    on: function (type, fn) { (listeners[type] = listeners[type] || []).push(fn); },
    off: function (type, fn) {
      var list = listeners[type] || [];
      var at = list.indexOf(fn);
      if (at >= 0) list.splice(at, 1);
    },
    emit: function (type, detail) {
      (listeners[type] || []).slice().forEach(function (fn) {
        try { fn(detail); } catch (e) { console.error(e); }
      });
    },
    notice: notice,
    RUN: RUN,
    DRIVE_C: DRIVE_C,
  };

  var statusText = document.getElementById('status');
  var bar = document.querySelector('#progress div');
  var bytesText = document.getElementById('bytes');
  var consoleBox = document.getElementById('console');
  var screen = document.getElementById('screen');
  screen.addEventListener('contextmenu', function (e) { e.preventDefault(); });

  // What went wrong and what the reader can do about it, over the page.
  function fail(what, todo) {
    var loading = document.getElementById('loading');
    if (loading) loading.remove();
    document.getElementById('failure-what').textContent = what;
    document.getElementById('failure-todo').textContent = todo;
    document.getElementById('failure').hidden = false;
    page.failed = what;
  }
  var RELOAD = 'Töltsd újra az oldalt (F5). Ha ez nem segít, a magazin fájljai hiányosan kerültek ' +
    'a kiszolgálóra: másold fel újra a teljes mappát.';

  // A short message over the top of the page; each text only once a visit.
  var said = {};
  function notice(text, action) {
    if (said[text]) return;
    said[text] = true;
    var box = document.getElementById('notice');
    box.textContent = text;
    if (action) {
      var button = document.createElement('button');
      button.className = 'key';
      button.textContent = action.label;
      button.style.marginLeft = '8px';
      button.style.minHeight = '32px';
      button.addEventListener('click', action.run);
      box.appendChild(button);
    }
    box.hidden = false;
    if (!action) setTimeout(function () { if (box.textContent === text) box.hidden = true; }, 12000);
  }
  function storageLost() {
    notice('A böngésző nem engedi tárolni a beállításokat: a könyvjelzők és a hangbeállítás ' +
      'csak ennek a látogatásnak a végéig maradnak meg. (Privát ablakban ez így van.)');
  }

  // IndexedDB: one store of kept files, keyed by their path.
  function openStore() {
    return new Promise(function (resolve) {
      var request;
      try { request = indexedDB.open('vornikal14', 1); } catch (e) { resolve(null); return; }
      request.onupgradeneeded = function () { request.result.createObjectStore('files'); };
      request.onsuccess = function () { resolve(request.result); };
      request.onerror = function () { resolve(null); };
      request.onblocked = function () { resolve(null); };
    });
  }
  function readKept(db) {
    return new Promise(function (resolve) {
      var kept = [];
      if (!db) { resolve(kept); return; }
      var cursor;
      try { cursor = db.transaction('files', 'readonly').objectStore('files').openCursor(); } catch (e) {
        resolve(kept); return;
      }
      cursor.onsuccess = function () {
        var c = cursor.result;
        if (!c) { resolve(kept); return; }
        if (typeof c.key === 'string' && c.value instanceof Uint8Array) kept.push([c.key, c.value]);
        c.continue();
      };
      cursor.onerror = function () { resolve(kept); };
    });
  }
  // Puts (bytes) or removes (null) kept files: [[path, bytes], ...].
  function change(db, entries) {
    return new Promise(function (resolve) {
      if (!db) { storageLost(); resolve(false); return; }
      try {
        var tx = db.transaction('files', 'readwrite');
        var store = tx.objectStore('files');
        entries.forEach(function (e) { if (e[1]) store.put(e[1], e[0]); else store.delete(e[0]); });
        tx.oncomplete = function () { resolve(true); };
        tx.onerror = tx.onabort = function () { storageLost(); resolve(false); };
      } catch (e) {
        storageLost();
        resolve(false);
      }
    });
  }
  page.keep = function (entries) { return change(page.db, entries); };
  page.kept = function () { return readKept(page.db); };

  // The program's files, counted for the progress bar.
  var loaded = 0, total = 1;
  function progress(count) {
    loaded += count;
    var share = Math.min(100, 100 * loaded / total);
    bar.style.width = share + '%';
    document.getElementById('loading').setAttribute('aria-valuenow', String(Math.round(share)));
    bytesText.textContent = Math.round(loaded / 1024) + ' / ' + Math.round(total / 1024) + ' KB';
  }
  // A response whose body counts its bytes as they arrive.
  function counted(response) {
    if (!response.body || !window.ReadableStream) return response;
    var reader = response.body.getReader();
    var stream = new ReadableStream({
      pull: function (controller) {
        return reader.read().then(function (step) {
          if (step.done) { controller.close(); return; }
          progress(step.value.length);
          controller.enqueue(step.value);
        });
      },
    });
    return new Response(stream, {headers: response.headers, status: response.status});
  }
  function fetchFile(name) {
    return fetch(encodeURIComponent(name)).then(function (response) {
      if (!response.ok) throw new Error(name + ': HTTP ' + response.status);
      return response;
    });
  }
  function fetchBytes(name, count) {
    return fetchFile(name).then(function (r) { return count ? counted(r) : r; })
      .then(function (r) { return r.arrayBuffer(); })
      .then(function (b) { return new Uint8Array(b); });
  }

  // The address's words are the program's command line; a word that is not
  // valid percent-encoding is passed as it stands (the program says what it
  // makes of it).
  function switches() {
    return location.search.replace(/^\?/, '').split(/[&+]/).filter(Boolean).map(function (word) {
      try { return decodeURIComponent(word); } catch (e) { return word; }
    });
  }

  // Console lines show over the picture for a while; a tap hides them.
  var consoleTimer = 0;
  function consoleLine(text) {
    consoleBox.textContent += text + '\n';
    consoleBox.scrollTop = consoleBox.scrollHeight;
    consoleBox.classList.remove('quiet');
    clearTimeout(consoleTimer);
    if (!page.ended) consoleTimer = setTimeout(function () { consoleBox.classList.add('quiet'); }, 8000);
  }
  consoleBox.addEventListener('click', function () { consoleBox.classList.add('quiet'); });

  function download(name, bytes) {
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
  }
  page.download = download;

  // One reader at a time, as on a PC: a second tab of the same issue would
  // write its own settings over the first one's.
  function oneReader() {
    if (!navigator.locks || !navigator.locks.request) return Promise.resolve(true);
    return new Promise(function (resolve) {
      navigator.locks.request('vornikal14-reader', {ifAvailable: true}, function (lock) {
        if (!lock) { resolve(false); return undefined; }
        resolve(true);
        return new Promise(function () {});  // held while the page lives
      }).catch(function () { resolve(true); });
    });
  }

  function start(manifest) {
    var byName = {};
    manifest.forEach(function (f) { byName[f.name] = f; });
    ['vk14.js', 'vk14.wasm', 'VK#14.DAT'].forEach(function (n) {
      if (!byName[n]) throw new Error('files.json: ' + n);
      total += byName[n].size;
    });
    total -= 1;
    statusText.textContent = 'VORNIKAL #14';
    progress(0);
    var lazy = manifest.filter(function (f) { return f.lazy; }).map(function (f) { return f.name; });
    var data = fetchBytes('VK#14.DAT', true).catch(function (e) {
      fail('A magazin adatfájlja (VK#14.DAT) nem tölthető le: ' + e.message + '.', RELOAD);
      throw e;
    });
    var kept = openStore().then(function (d) {
      page.db = d;
      if (!d) storageLost();
      if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
      return readKept(d);
    });
    var script = new Promise(function (resolve, reject) {
      var s = document.createElement('script');
      s.src = 'vk14.js';
      s.onload = resolve;
      s.onerror = function () {
        fail('A program (vk14.js) nem tölthető le.', RELOAD);
        reject(new Error('vk14.js'));
      };
      // The program's script runs once Module is there; it is loaded in
      // parallel with the data and starts when both have arrived.
      page.addScript = function () { document.body.appendChild(s); };
    });
    var Module = window.Module = {
      arguments: switches(),
      noInitialRun: true,
      print: consoleLine,
      printErr: function (text) { console.warn(text); },
      locateFile: function (name) { return name; },
      vk14Downloads: [],
      vk14Lazy: lazy,
      vk14Store: function (path, bytes) { change(page.db, [[path, bytes]]); },
      vk14Unstore: function (path) { change(page.db, [[path, null]]); },
      vk14Download: function (name, bytes) { Module.vk14Downloads.push(name); download(name, bytes); },
      vk14Ended: function (code) {
        Module.vk14ExitCode = code;
        page.ended = true;
        clearTimeout(consoleTimer);
        consoleBox.classList.remove('quiet');
        document.title = 'VORNIKAL #14 (' + code + ')';
        page.emit('ended', {code: code});
      },
      vk14Screen: function (top, bottom) { page.emit('screen', {top: top, bottom: bottom}); },
      vk14Place: function (name, number) { page.emit('place', {name: name, page: number}); },
      vk14Typing: function (kind) { page.emit('typing', {kind: kind}); },
      // A file the program opens that is not fetched yet (a module): fetched
      // now, into the run folder. A file that cannot be had stays missing:
      // the program goes on without it, as with a file missing from a disk.
      vk14Fetch: function (name) {
        return fetchBytes(name, false).then(function (bytes) {
          Module.FS.writeFile(RUN + '/' + name, bytes);
          return true;
        }).catch(function (e) {
          notice('Egy zene (' + name + ') nem tölthető le, ezért nem szól (' + e.message + ').');
          return false;
        });
      },
      // The wasm compiled as it streams in (and kept compiled by the browser).
      instantiateWasm: function (imports, done) {
        var request = fetchFile('vk14.wasm').then(counted);
        var instantiated = WebAssembly.instantiateStreaming ?
          WebAssembly.instantiateStreaming(request, imports).catch(function (e) {
            // A server that does not say application/wasm: compiled whole.
            if (!(e instanceof TypeError)) throw e;
            return fetchFile('vk14.wasm').then(function (r) { return r.arrayBuffer(); })
              .then(function (b) { return WebAssembly.instantiate(b, imports); });
          }) :
          request.then(function (r) { return r.arrayBuffer(); })
            .then(function (b) { return WebAssembly.instantiate(b, imports); });
        instantiated.then(function (result) { done(result.instance, result.module); }).catch(function (e) {
          fail('A program (vk14.wasm) nem tölthető be: ' + e.message + '.',
            /HTTP/.test(e.message) ? RELOAD :
              'A fájl sérült vagy ez a böngésző túl régi a WebAssemblyhez. Töltsd újra az oldalt, ' +
              'vagy próbáld egy frissebb böngészővel.');
        });
        return {};
      },
      onAbort: function (what) {
        if (!page.failed) fail('A program váratlanul leállt (' + what + ').', RELOAD);
      },
      preRun: [function () {
        var FS = Module.FS;
        FS.mkdir(RUN);
        FS.mkdir(DRIVE_C);
        FS.writeFile(RUN + '/VK#14.DAT', Module.vk14Data);
        Module.vk14Data = null;
        Module.vk14Kept.forEach(function (k) {
          var path = k[0];
          if (path.indexOf(RUN + '/') !== 0 && path.indexOf(DRIVE_C + '/') !== 0) return;
          if (path.split('/').indexOf('..') >= 0) return;
          var parts = path.split('/');
          for (var i = 2; i < parts.length - 1; ++i) {
            var dir = parts.slice(0, i + 1).join('/');
            try { FS.mkdir(dir); } catch (e) { /* there already */ }
          }
          FS.writeFile(path, k[1]);
        });
      }],
      onRuntimeInitialized: function () {
        var loading = document.getElementById('loading');
        if (loading) loading.remove();
        if (page.failed) return;
        screen.focus();
        page.emit('ready', Module);
        try {
          Module.callMain(Module.arguments);
        } catch (e) {
          if (e !== 'unwind' && !(e && e.name === 'ExitStatus')) throw e;
        }
      },
    };
    return Promise.all([data, kept]).then(function (both) {
      Module.vk14Data = both[0];
      Module.vk14Kept = both[1];
      page.addScript();
      return script;
    });
  }

  window.addEventListener('error', function (e) {
    if (!page.failed && window.Module && !window.Module.calledRun) {
      fail('A program nem indult el: ' + e.message + '.', RELOAD);
    }
  });

  oneReader().then(function (alone) {
    if (!alone) {
      fail('A magazin már nyitva van egy másik lapon vagy ablakban.',
        'Olvasd ott tovább, vagy zárd be azt, és töltsd újra ezt az oldalt. (Két példány ' +
        'egymás beállításait írná felül.)');
      return null;
    }
    return fetch('files.json').then(function (r) {
      if (!r.ok) throw new Error('HTTP ' + r.status);
      return r.json();
    }).catch(function (e) {
      fail('A magazin fájljainak listája (files.json) nem tölthető le: ' + e.message + '.',
        navigator.onLine === false ?
          'Nincs hálózat, és ez a böngésző még nem tárolta a magazint. Csatlakozz, és töltsd újra az oldalt.' :
          RELOAD);
      throw e;
    }).then(start);
  }).catch(function (e) {
    if (!page.failed) fail('A magazin nem tölthető be: ' + e.message + '.', RELOAD);
  });

  // Offline after one visit: the service worker keeps the program and the
  // issue (registered once the program runs, so that its copies come from
  // the browser's cache, not the network). A new build waits until it is
  // asked to take over.
  if ('serviceWorker' in navigator && location.protocol !== 'file:') page.on('ready', function () {
    navigator.serviceWorker.register('vk14-sw.js').then(function (reg) {
      function offer(worker) {
        notice('A magazin új változata érkezett.', {
          label: 'Újratöltés',
          run: function () { page.updating = true; worker.postMessage('take-over'); },
        });
      }
      if (reg.waiting && navigator.serviceWorker.controller) offer(reg.waiting);
      reg.addEventListener('updatefound', function () {
        var worker = reg.installing;
        if (!worker) return;
        worker.addEventListener('statechange', function () {
          if (worker.state === 'installed' && navigator.serviceWorker.controller) offer(worker);
        });
      });
      var reloading = false;
      navigator.serviceWorker.addEventListener('controllerchange', function () {
        if (reloading || !page.updating) return;
        reloading = true;
        location.reload();
      });
    }).catch(function () { /* no offline copy; the page works as it is */ });
  });
})();
