// The web page's text mirror in headless chromium, against the headless
// host's text shots of the same screens (EXPECTED_DIR/menu.json, help1.json,
// help2.json): the accessibility tree holds the title as a heading, the
// rows as paragraphs and the links as links; a click on a link's words in
// the mirror's place (which reaches the canvas) and the activation of the
// DOM link (as a screen reader does it) open the same page; PgDn puts page 2 and its first line
// into the live region; a selection over the mirror is the page's text;
// F8 switches reading aloud.
//   node mirror-test.js URL EXPECTED_DIR PROFILE_DIR
'use strict';
const fs = require('fs');
const path = require('path');
const puppeteer = require('puppeteer-core');

const [url, expectedDir, profileDir] = process.argv.slice(2);
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const expected = (name) => JSON.parse(fs.readFileSync(path.join(expectedDir, name + '.json'), 'utf8'));
const titleOf = (rec) => rec.fields.find((f) => f.name === 'title').text.trim();
let failures = 0;
function check(what, got, want) {
  const ok = JSON.stringify(got) === JSON.stringify(want);
  console.log(`mirror-test: ${what}: ${ok ? 'ok' : `got ${JSON.stringify(got)}, expected ${JSON.stringify(want)}`}`);
  if (!ok) ++failures;
}

async function waitTitle(page, title, timeoutMs = 20000) {
  await page.waitForFunction((t) => {
    const h = document.querySelector('#mirror h1');
    return h && h.textContent === t;
  }, {timeout: timeoutMs}, title).catch(() => {});
  await sleep(300);
  return page.evaluate(() => {
    const h = document.querySelector('#mirror h1');
    return h ? h.textContent : '';
  });
}

const wordsOf = (page) => page.evaluate(() => {
  const range = document.createRange();
  range.selectNodeContents(document.querySelector('#mirror .cells'));
  const selection = document.getSelection();
  selection.removeAllRanges();
  selection.addRange(range);
  return selection.toString();
});

(async () => {
  const menu = expected('menu'), help1 = expected('help1'), help2 = expected('help2');
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${profileDir}`, '--window-size=1280,1000'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: chromium, headless: true, args,
    defaultViewport: {width: 1280, height: 1000}});
  try {
    const page = await browser.newPage();
    page.on('pageerror', (e) => { console.log('mirror-test: page error:', e.message); ++failures; });
    await page.goto(url + '?NOANIM');
    await page.waitForFunction(() => window.Module && window.Module.calledRun, {timeout: 60000});
    await page.keyboard.press('Enter');  // the sound set-up
    await sleep(2000);
    await page.keyboard.press('Space');  // the logo
    check('menu heading', await waitTitle(page, titleOf(menu), 30000), titleOf(menu));

    // The accessibility tree: the title a heading, every link a link.
    const cdp = await page.target().createCDPSession();
    await cdp.send('Accessibility.enable');
    const {nodes} = await cdp.send('Accessibility.getFullAXTree');
    const named = (role) => nodes.filter((n) => n.role && n.role.value === role && !n.ignored)
      .map((n) => (n.name && n.name.value || '').trim());
    check('headings in the accessibility tree', named('heading'), [titleOf(menu)]);
    check('links in the accessibility tree', named('link'), menu.links.map((l) => l.text.trim()));
    const rows = menu.text.split('\n\n').slice(1).join('\n\n').split('\n').filter((l) => l.trim());
    check('paragraphs in the accessibility tree (one a row, and the page field)', named('paragraph').length,
      rows.length + menu.fields.filter((f) => f.name !== 'title').length);

    // The help link: clicked where its words are (the mirror lets the click
    // through to the canvas), and activated as a DOM link.
    const helpLink = menu.links.findIndex((l) => l.target === 'HELP.TXT') + 1;
    const box = await page.evaluate((n) => {
      const r = document.querySelector(`#mirror a[data-link="${n}"]`).getBoundingClientRect();
      return [r.left + 6, r.top + r.height / 2];
    }, helpLink);
    await page.mouse.move(box[0], box[1]);
    await sleep(300);
    await page.mouse.click(box[0], box[1]);
    check('the canvas click opens', await waitTitle(page, titleOf(help1)), titleOf(help1));
    const byCanvas = await wordsOf(page);
    await page.keyboard.press('Backspace');
    check('back on the menu', await waitTitle(page, titleOf(menu)), titleOf(menu));
    await page.evaluate((n) => document.querySelector(`#mirror a[data-link="${n}"]`).click(), helpLink);
    check('the DOM link opens', await waitTitle(page, titleOf(help1)), titleOf(help1));
    const byLink = await wordsOf(page);
    check('the DOM link and the canvas click show the same page', byLink, byCanvas);
    // A selection's text leaves out the line end after the last line.
    check('the selection over the mirror is the page\'s text', byLink, help1.text.replace(/\n$/, ''));

    // PgDn: the live region says page 2 and its first line.
    const firstLine = help2.text.split('\n\n').slice(1).join('\n\n').split('\n').map((l) => l.trim())
      .filter(Boolean)[0];
    await page.keyboard.press('PageDown');
    await page.waitForFunction((line) => document.getElementById('mirror-live').textContent.includes(line),
      {timeout: 10000}, firstLine).catch(() => {});
    check('the live region after PgDn', await page.evaluate(() =>
      document.getElementById('mirror-live').textContent), help2.announcement + ': ' + firstLine);
    check('the selection over page 2', await wordsOf(page), help2.text.replace(/\n$/, ''));

    // F8 is the page's switch for reading aloud.
    await page.keyboard.press('F8');
    await sleep(300);
    const pressed = await page.evaluate(() => document.getElementById('read-aloud').getAttribute('aria-pressed'));
    const said = await page.evaluate(() => document.getElementById('mirror-live').textContent);
    check('F8 reads aloud or says it cannot', pressed === 'true' || said === 'A böngésző nem tud felolvasni.', true);
    check('F8 leaves the page as it was', await wordsOf(page), help2.text.replace(/\n$/, ''));
  } finally {
    await browser.close();
  }
  console.log(`mirror-test: ${failures ? failures + ' failed' : 'ok'}`);
  process.exit(failures ? 1 : 0);
})().catch((e) => {
  console.log('mirror-test:', e);
  process.exit(1);
});
