// The page around the reader: fetches the program and the files
// (with a progress bar), puts them into the program's file system with the
// settings kept in IndexedDB, starts it with the switches of the address
// (?NOANIM&KIMENT), shows the console lines under the screen, keeps the
// settings files it writes and offers its exports as downloads.
'use strict';
(function () {
  var RUN = '/vk14', DRIVE_C = '/vk14c';
  var statusText = document.getElementById('status');
  var bar = document.querySelector('#bar div');
  var consoleBox = document.getElementById('console');
  document.getElementById('screen').addEventListener('contextmenu', function (e) { e.preventDefault(); });

  // IndexedDB: one store of kept files, keyed by their path.
  function openStore() {
    return new Promise(function (resolve) {
      var request;
      try { request = indexedDB.open('vornikal14', 1); } catch (e) { resolve(null); return; }
      request.onupgradeneeded = function () { request.result.createObjectStore('files'); };
      request.onsuccess = function () { resolve(request.result); };
      request.onerror = function () { resolve(null); };
    });
  }
  function readKept(db) {
    return new Promise(function (resolve) {
      var kept = [];
      if (!db) { resolve(kept); return; }
      var cursor = db.transaction('files', 'readonly').objectStore('files').openCursor();
      cursor.onsuccess = function () {
        var c = cursor.result;
        if (!c) { resolve(kept); return; }
        if (typeof c.key === 'string' && c.value instanceof Uint8Array) kept.push([c.key, c.value]);
        c.continue();
      };
      cursor.onerror = function () { resolve(kept); };
    });
  }
  function change(db, path, bytes) {
    if (!db) return;
    var store = db.transaction('files', 'readwrite').objectStore('files');
    if (bytes) store.put(bytes, path); else store.delete(path);
  }

  // Fetches every file, counting the bytes for the progress bar.
  function fetchAll(files) {
    var total = files.reduce(function (sum, f) { return sum + f.size; }, 0) || 1;
    var done = 0;
    return Promise.all(files.map(function (f) {
      return fetch(encodeURIComponent(f.name)).then(function (response) {
        if (!response.ok) throw new Error(f.name + ': ' + response.status);
        var reader = response.body.getReader();
        var parts = [], length = 0;
        function pump() {
          return reader.read().then(function (step) {
            if (step.done) {
              var bytes = new Uint8Array(length), at = 0;
              parts.forEach(function (p) { bytes.set(p, at); at += p.length; });
              return [f.name, bytes];
            }
            parts.push(step.value);
            length += step.value.length;
            done += step.value.length;
            bar.style.width = Math.min(100, 100 * done / total) + '%';
            return pump();
          });
        }
        return pump();
      });
    }));
  }

  function switches() {
    return location.search.replace(/^\?/, '').split(/[&+]/).filter(Boolean).map(decodeURIComponent);
  }

  function consoleLine(text) {
    consoleBox.textContent += text + '\n';
  }

  var db = null;
  fetch('files.json').then(function (r) { return r.json(); }).then(function (manifest) {
    statusText.textContent = 'VORNIKAL #14 \u2013 ' + Math.round(manifest.reduce(function (s, f) {
      return s + f.size; }, 0) / 1024) + ' KB';
    return Promise.all([fetchAll(manifest), openStore().then(function (d) { db = d; return readKept(d); })]);
  }).then(function (loaded) {
    var files = loaded[0], kept = loaded[1];
    var Module = window.Module = {
      arguments: switches(),
      noInitialRun: true,
      print: consoleLine,
      printErr: function (text) { console.warn(text); },
      locateFile: function (name) { return name; },
      vk14Downloads: [],
      vk14Store: function (path, bytes) { change(db, path, bytes); },
      vk14Unstore: function (path) { change(db, path, null); },
      vk14Download: function (name, bytes) {
        Module.vk14Downloads.push(name);
        var link = document.createElement('a');
        link.href = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
        link.download = name;
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
      },
      vk14Ended: function (code) {
        Module.vk14ExitCode = code;
        document.title = 'VORNIKAL #14 (' + code + ')';
      },
      preRun: [function () {
        var FS = Module.FS;
        FS.mkdir(RUN);
        FS.mkdir(DRIVE_C);
        files.forEach(function (f) {
          if (f[0] === 'vk14.wasm') return;
          FS.writeFile(RUN + '/' + f[0], f[1]);
        });
        kept.forEach(function (k) {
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
        document.getElementById('loading').remove();
        document.getElementById('screen').focus();
        Module.callMain(Module.arguments);
      },
    };
    files.forEach(function (f) { if (f[0] === 'vk14.wasm') Module.wasmBinary = f[1]; });
    var script = document.createElement('script');
    script.src = 'vk14.js';
    document.body.appendChild(script);
  }).catch(function (e) {
    statusText.textContent = 'A magazin nem t\u00f6lthet\u0151 be: ' + e.message;
  });
})();
