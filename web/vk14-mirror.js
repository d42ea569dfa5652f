// The screen's words as the page's own text, beside the canvas: the
// program's text layer (fields, rows, links, pictures) mirrored into the
// DOM at every change, so that screen readers, find-in-page, selection and
// copying, and translation reach what the magazine says.
//
// The mirror lies exactly over the canvas, its letters transparent on the
// magazine's own: find-in-page and a selection are highlighted where the
// words stand, a screen reader's or magnifier's focus is where the reader
// looks, and the magazine still looks as it was drawn. It lets the mouse
// through to the program, which owns it; with Shift held it takes the mouse
// for selecting. A translated page shows the mirror's text opaque.
//
// A link is a real <a>: activated (by a screen reader, the keyboard, a
// Shift-click) it clicks the link's cells on the canvas, as a reader's click
// there does. A live region says each new page ("title, 2. oldal az 5-ből"
// and its first line). F8 (which the program never sees) and a button read
// the page aloud through the browser's speech synthesis.
'use strict';
(function () {
  var canvas = document.getElementById('screen');
  if (!canvas) return;
  var holder = canvas.parentNode;
  if (getComputedStyle(holder).position === 'static') holder.style.position = 'relative';

  var style = document.createElement('style');
  style.textContent =
    '#mirror { position: absolute; overflow: hidden; pointer-events: none; color: transparent;' +
    '  font-family: "DejaVu Sans Mono", "Liberation Mono", monospace; white-space: pre; z-index: 1; }' +
    '#mirror.selecting { pointer-events: auto; cursor: text; }' +
    '#mirror h1, #mirror p, #mirror a, #mirror span { font: inherit; margin: 0; padding: 0; color: inherit; }' +
    '#mirror .cells { position: absolute; left: 0; top: 0; width: 100%; height: 100%; }' +
    '#mirror a { text-decoration: none; }' +
    '#mirror ::selection { background: rgba(80, 160, 255, 0.45); color: transparent; }' +
    '#mirror .at { position: absolute; }' +
    '#mirror .nl { font-size: 0; }' +
    '#mirror .nl::selection { background: transparent; }' +
    '.mirror-hidden { position: absolute; width: 1px; height: 1px; overflow: hidden; clip: rect(0 0 0 0);' +
    '  clip-path: inset(50%); white-space: nowrap; }' +
    'html.translated-ltr #mirror, html.translated-rtl #mirror { color: #eee; background: rgba(0, 0, 0, 0.85); }' +
    '#read-aloud { margin: 6px auto; display: block; font: 14px sans-serif; }';
  document.head.appendChild(style);

  var mirror = document.createElement('div');
  mirror.id = 'mirror';
  mirror.lang = 'hu';
  holder.appendChild(mirror);
  var live = document.createElement('div');
  live.id = 'mirror-live';
  live.className = 'mirror-hidden';
  live.setAttribute('role', 'status');
  live.setAttribute('aria-live', 'polite');
  holder.appendChild(live);
  var button = document.createElement('button');
  button.id = 'read-aloud';
  button.type = 'button';
  button.setAttribute('aria-pressed', 'false');
  button.textContent = 'Felolvas\u00e1s (F8)';
  holder.parentNode.insertBefore(button, holder.nextSibling);

  var record = null;       // the layer as the program last gave it
  var announcedPage = -1;
  var frame = {w: 640, h: 480};
  var box = '';

  // --- layout --------------------------------------------------------------

  function place() {
    var r = canvas.getBoundingClientRect(), h = holder.getBoundingClientRect();
    var key = [r.left - h.left, r.top - h.top, r.width, r.height, frame.w, frame.h].join(',');
    if (key === box) return;
    box = key;
    mirror.style.left = (r.left - h.left + holder.scrollLeft) + 'px';
    mirror.style.top = (r.top - h.top + holder.scrollTop) + 'px';
    mirror.style.width = r.width + 'px';
    mirror.style.height = r.height + 'px';
    // A cell of 8 x 16 frame pixels: letters as tall as the glyphs, spaced
    // to advance exactly one cell.
    var cw = r.width * 8 / frame.w, ch = r.height * 16 / frame.h;
    var size = ch * 0.8;
    var measure = document.createElement('canvas').getContext('2d');
    measure.font = size + 'px ' + getComputedStyle(mirror).fontFamily;
    var advance = measure.measureText('MMMMMMMMMM').width / 10;
    mirror.style.fontSize = size + 'px';
    mirror.style.lineHeight = ch + 'px';
    mirror.style.letterSpacing = (cw - advance) + 'px';
  }

  function at(el, x, y) {
    el.classList.add('at');
    el.style.left = (100 * x / frame.w) + '%';
    el.style.top = (100 * y / frame.h) + '%';
    return el;
  }

  // --- the record into elements --------------------------------------------

  // cells[row][column] = {ch, x, y} of the drawn cells.
  function cellsOf(rec) {
    var cells = [];
    for (var r = 0; r < rec.rows; ++r) cells.push([]);
    rec.runs.forEach(function (run) {
      var chars = Array.from(run.text);
      chars.forEach(function (ch, i) {
        var c = run.column + i;
        cells[run.row][c] = rec.mode === 'text' ? {ch: ch, x: 8 * c, y: 16 * run.row}
                                                : {ch: ch, x: run.x - 1 + 8 * i, y: run.y - 1};
      });
    });
    return cells;
  }

  function fieldAt(rec, r, c) {
    for (var i = 0; i < rec.fields.length; ++i) {
      var f = rec.fields[i];
      if (f.row === r && c >= f.column && c < f.column + f.length) return f;
    }
    return null;
  }

  function linkAt(rec, r, c) {
    for (var i = 0; i < rec.links.length; ++i) {
      var l = rec.links[i];
      var after = r > l.start_row || (r === l.start_row && c >= l.start_column);
      var before = r < l.end_row || (r === l.end_row && c < l.end_column);
      if (after && before) return l;
    }
    return null;
  }

  function latticeX(rec, c) { return rec.mode === 'text' ? 8 * c : 11 + 8 * c; }
  function latticeY(rec, r) { return rec.mode === 'text' ? 16 * r : 3 + 16 * r; }

  // One row: its cells (fields left out) as pieces, each placed where its
  // first cell is drawn; a piece ends where a link begins or ends and where
  // the drawn cells leave the 8-pixel step.
  function rowInto(parent, rec, cells, r) {
    var row = cells[r], last = -1;
    for (var c = 0; c < rec.columns; ++c)
      if (row[c] && row[c].ch !== ' ' && !fieldAt(rec, r, c)) last = c;
    var piece = null, pieceLink = null, startX = 0, startC = 0;
    for (c = 0; c <= last; ++c) {
      var cell = fieldAt(rec, r, c) ? null : row[c];
      var link = linkAt(rec, r, c);
      var x = cell ? cell.x : startX + 8 * (c - startC);
      if (!piece || link !== pieceLink || (cell && cell.x !== startX + 8 * (c - startC))) {
        startC = c;
        startX = cell ? cell.x : latticeX(rec, c);
        pieceLink = link;
        if (link) {
          piece = document.createElement('a');
          piece.href = '#';
          piece.dataset.link = String(rec.links.indexOf(link) + 1);
        } else {
          piece = document.createElement('span');
        }
        var y = cell ? cell.y : latticeY(rec, r);
        for (var k = c; !cell && k <= last; ++k) if (row[k]) { y = row[k].y; break; }
        parent.appendChild(at(piece, startX, y));
        x = startX;
      }
      piece.textContent += cell ? cell.ch : ' ';
    }
  }

  function titleOf(rec) {
    var f = rec.fields.filter(function (f) { return f.name === 'title'; })[0];
    return f ? f.text.trim() : '';
  }

  function render(rec) {
    frame = rec.mode === 'text' ? {w: 640, h: 400} : {w: 640, h: 480};
    box = '';
    place();
    mirror.textContent = '';
    var cells = cellsOf(rec);
    // The words, in reading order: the title, then the rows from the first
    // to the last that hold text; selecting them all gives the page's text.
    var words = document.createElement('div');
    words.className = 'cells';
    mirror.appendChild(words);
    var title = titleOf(rec);
    var titleField = rec.fields.filter(function (f) { return f.name === 'title'; })[0];
    if (title) {
      var h1 = document.createElement('h1');
      h1.textContent = title;
      var lead = titleField.text.length - titleField.text.replace(/^ +/, '').length;
      var first = cells[titleField.row][titleField.column + lead];
      words.appendChild(at(h1, first ? first.x : latticeX(rec, titleField.column + lead),
                           first ? first.y : latticeY(rec, titleField.row)));
      words.appendChild(lineEnd('\n\n'));
    }
    var used = [];
    for (var r = 0; r < rec.rows; ++r) {
      used.push(false);
      for (var c = 0; c < rec.columns; ++c)
        if (cells[r][c] && cells[r][c].ch !== ' ' && !fieldAt(rec, r, c)) used[r] = true;
    }
    var top = used.indexOf(true), bottom = used.lastIndexOf(true);
    var pictures = rec.pictures.slice();
    for (r = top; top >= 0 && r <= bottom; ++r) {
      while (pictures.length && pictures[0].y < latticeY(rec, r) + 16) addPicture(words, pictures.shift());
      // A row is a paragraph of its own; its pieces stand where they are
      // drawn (placed within the whole mirror, the row itself takes no box).
      var row = document.createElement('span');
      row.setAttribute('role', 'paragraph');
      rowInto(row, rec, cells, r);
      if (row.childNodes.length) words.appendChild(row);
      words.appendChild(lineEnd('\n'));
    }
    pictures.forEach(function (p) { addPicture(words, p); });
    if (top < 0 && rec.screen) {
      var note = document.createElement('p');
      note.textContent = rec.text.trim();
      words.appendChild(note);
    }
    // The page field, outside the words: the place in the article.
    rec.fields.forEach(function (f) {
      if (f.name === 'title') return;
      var p = document.createElement('p');
      p.className = 'field-' + f.name;
      p.textContent = f.text;
      var cell = cells[f.row][f.column];
      mirror.appendChild(at(p, cell ? cell.x : latticeX(rec, f.column), cell ? cell.y : latticeY(rec, f.row)));
    });
  }

  // The line ends between the placed rows: in the text, not on the screen.
  function lineEnd(text) {
    var span = document.createElement('span');
    span.className = 'nl';
    span.textContent = text;
    return span;
  }

  function addPicture(parent, p) {
    var img = document.createElement('span');
    img.setAttribute('role', 'img');
    img.setAttribute('aria-label', 'k\u00e9p: ' + p.name);
    img.style.width = (100 * p.width / frame.w) + '%';
    img.style.height = (100 * p.height / frame.h) + '%';
    parent.appendChild(at(img, p.x, p.y));
  }

  // --- what changed --------------------------------------------------------

  function firstLine(rec) {
    var text = rec.text, title = titleOf(rec);
    if (title && text.indexOf(title + '\n\n') === 0) text = text.slice(title.length + 2);
    var lines = text.split('\n').map(function (l) { return l.trim(); }).filter(Boolean);
    return lines.length ? lines[0] : '';
  }

  function announce(rec) {
    var head = rec.announcement || '', line = firstLine(rec);
    live.textContent = head && line ? head + ': ' + line : head || line;
  }

  // --- reading aloud -------------------------------------------------------

  var reading = false;
  function voice() {
    var voices = window.speechSynthesis ? speechSynthesis.getVoices() : [];
    return voices.filter(function (v) { return /^hu\b/i.test(v.lang); })[0] || null;
  }
  function say(text) {
    if (!window.speechSynthesis) return false;
    speechSynthesis.cancel();
    var u = new SpeechSynthesisUtterance(text);
    u.lang = 'hu-HU';
    var v = voice();
    if (v) u.voice = v;
    speechSynthesis.speak(u);
    return true;
  }
  function toggleReading() {
    if (reading) {
      reading = false;
      if (window.speechSynthesis) speechSynthesis.cancel();
    } else if (record && say(record.spoken)) {
      reading = true;
    } else {
      live.textContent = 'A b\u00f6ng\u00e9sz\u0151 nem tud felolvasni.';
    }
    button.setAttribute('aria-pressed', reading ? 'true' : 'false');
  }
  button.addEventListener('click', toggleReading);

  // F8 is the page's: taken before the program's own key handling.
  window.addEventListener('keydown', function (e) {
    if (e.key === 'Shift') mirror.classList.add('selecting');
    if (e.code !== 'F8') return;
    e.preventDefault();
    e.stopImmediatePropagation();
    if (!e.repeat) toggleReading();
  }, true);
  window.addEventListener('keyup', function (e) {
    if (e.key === 'Shift') mirror.classList.remove('selecting');
  }, true);
  window.addEventListener('blur', function () { mirror.classList.remove('selecting'); });

  // --- links -----------------------------------------------------------------

  function send(type, target, x, y) {
    var r = canvas.getBoundingClientRect();
    target.dispatchEvent(new MouseEvent(type, {
      bubbles: true, cancelable: true, button: 0,
      clientX: r.left + (x + 0.5) * r.width / frame.w, clientY: r.top + (y + 0.5) * r.height / frame.h}));
  }
  // The program's own choice of a link: the pointer to its first cell, then
  // a click there. The pointer must move for the program to look under it
  // (after a key it follows a click on a link only once the mouse moved).
  function choose(n) {
    var l = record && record.links[n - 1];
    if (!l) return;
    var x = latticeX(record, l.start_column) + 4, y = latticeY(record, l.start_row) + 8;
    var p = record.pointer;
    if (p && p.x - 1 === x && p.y - 1 === y) x -= 1;
    send('mousemove', document, x, y);
    setTimeout(function () {
      send('mousedown', canvas, x, y);
      send('mouseup', document, x, y);
    }, 60);
  }
  mirror.addEventListener('click', function (e) {
    var a = e.target.closest && e.target.closest('a[data-link]');
    if (!a) return;
    e.preventDefault();
    choose(Number(a.dataset.link));
  });

  // --- the loop ----------------------------------------------------------------

  // The program hands over its text layer whenever it changed and the
  // program waits on a complete screen; the next frame shows it.
  var pending = null;
  // Work only when there is some: a new layer from the program, or the
  // canvas moved or resized (not a look at every display frame).
  var scheduled = false;
  function schedule() {
    if (scheduled) return;
    scheduled = true;
    requestAnimationFrame(function () { scheduled = false; tick(); });
  }
  window.vk14MirrorText = function (json) { pending = json; schedule(); };
  window.addEventListener('resize', schedule);
  if (window.ResizeObserver) new ResizeObserver(schedule).observe(canvas);

  var shownShape = '';
  function shapeOf(rec) {
    return JSON.stringify([rec.mode, rec.screen, rec.fields, rec.links, rec.pictures,
      rec.runs.map(function (r) { return [r.row, r.column, r.x, r.y, r.text]; })]);
  }
  function markSelected(rec) {
    Array.prototype.forEach.call(mirror.querySelectorAll('a[data-link]'), function (a) {
      if (Number(a.dataset.link) === rec.selected_link) a.setAttribute('aria-current', 'true');
      else a.removeAttribute('aria-current');
    });
  }

  function tick() {
    if (record) place();
    if (pending === null) return;
    var rec = JSON.parse(pending);
    pending = null;
    // A screen still being drawn is left until the program waits on it.
    if (!rec.settled) return;
    record = rec;
    // A new selection or colour leaves the words as they are (and a
    // screen reader's place in them); only changed words are built anew.
    var key = shapeOf(record);
    if (key !== shownShape) {
      shownShape = key;
      render(record);
    }
    markSelected(record);
    if (record.page_serial !== announcedPage) {
      announcedPage = record.page_serial;
      announce(record);
      if (reading) say(record.spoken);
    }
  }
  schedule();
})();
