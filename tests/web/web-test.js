// The reader's web page in headless chromium, driven like its users: the
// same steps as the headless replay scripts beside it (steps-1.vks,
// steps-2.vks at a desktop's keyboard and mouse, phone.vks on a phone with
// touch only), and every screen the program draws must equal the headless
// run's screenshot pixel for pixel. Then: the page offline after one visit,
// the browser's installability check, the settings exported and imported
// into a fresh browser, the page at many window sizes with classic
// scrollbars, and the page's figures.
//   node web-test.js URL EXPECTED_DIR OUT_DIR PROFILE_DIR
// Writes OUT_DIR/<shot>.png (the program's frame), OUT_DIR/page-*.png (the
// whole page as seen), OUT_DIR/downloads/, console-N.txt and result.json.
'use strict';
const fs = require('fs');
const path = require('path');
const puppeteer = require('puppeteer-core');

const [url, expectedDir, outDir, profileDir] = process.argv.slice(2);
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const downloads = path.join(outDir, 'downloads');
fs.mkdirSync(downloads, {recursive: true});
const result = {differing: {}, downloads: [], figures: {}, problems: []};
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const problem = (text) => {
  console.log('web-test: ' + text);
  result.problems.push(text);
};

const PHONE = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
const PHONE_AGENT = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
  'Chrome/124.0 Mobile Safari/537.36';

async function launch(profile, {scrollbars = false, width = 1280, height = 1000} = {}) {
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--autoplay-policy=no-user-gesture-required', `--user-data-dir=${profile}`,
    `--window-size=${width},${height}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  // Puppeteer hides scrollbars by default, which hides every overflow.
  const browser = await puppeteer.launch({executablePath: chromium, headless: true, args,
    ignoreDefaultArgs: scrollbars ? ['--hide-scrollbars'] : [], defaultViewport: null});
  const session = await browser.target().createCDPSession();
  await session.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: path.resolve(downloads)});
  return browser;
}

async function openPage(browser, viewport) {
  const page = await browser.newPage();
  page.on('pageerror', (e) => problem('page error: ' + e.message));
  page.on('dialog', (d) => d.accept());
  await page.setViewport(viewport || {width: 1280, height: 1000});
  return page;
}

// Pixels of the program's frame (the 640x480 picture the page draws from)
// that differ from the expected screenshot (-1: no such frame).
async function differingPixels(page, pngFile) {
  const expected = 'data:image/png;base64,' + fs.readFileSync(pngFile).toString('base64');
  return page.evaluate(async (src) => {
    const frame = window.Module && window.Module.vk14FrameCanvas;
    if (!frame) return -1;
    const image = new Image();
    image.src = src;
    await image.decode();
    if (frame.width !== image.width || frame.height !== image.height) return -1;
    const scratch = document.createElement('canvas');
    scratch.width = image.width;
    scratch.height = image.height;
    const sctx = scratch.getContext('2d');
    sctx.drawImage(image, 0, 0);
    const want = sctx.getImageData(0, 0, image.width, image.height).data;
    const have = frame.getContext('2d').getImageData(0, 0, image.width, image.height).data;
    let differing = 0;
    for (let i = 0; i < want.length; i += 4) {
      if (want[i] !== have[i] || want[i + 1] !== have[i + 1] || want[i + 2] !== have[i + 2]) ++differing;
    }
    return differing;
  }, expected);
}

// The picture as the browser shows it (a screenshot of the canvas's box)
// against the frame upscaled by the whole factor the box is of it, nearest-
// neighbour: the number of differing pixels (0 when sharp, -1 when the box
// is no whole multiple).
async function unsharpPixels(page) {
  // The page's own layers over the picture (the console lines, the small
  // buttons, the read-aloud button) stay out of the look.
  const box = await page.evaluate(() => {
    for (const id of ['console', 'bar', 'read-aloud']) {
      const el = document.getElementById(id);
      if (el) el.style.visibility = 'hidden';
    }
    return document.getElementById('screen').getBoundingClientRect().toJSON();
  });
  const shotData = await page.screenshot({clip: {x: box.left, y: box.top, width: box.width, height: box.height},
    encoding: 'base64'});
  await page.evaluate(() => {
    for (const id of ['console', 'bar', 'read-aloud']) {
      const el = document.getElementById(id);
      if (el) el.style.visibility = '';
    }
  });
  return page.evaluate(async (src) => {
    const frame = window.Module.vk14FrameCanvas;
    const image = new Image();
    image.src = 'data:image/png;base64,' + src;
    await image.decode();
    const f = image.width / frame.width;
    if (f !== Math.floor(f) || image.height !== frame.height * f) return -1;
    const canvas = (w, h) => Object.assign(document.createElement('canvas'), {width: w, height: h});
    const want = canvas(image.width, image.height).getContext('2d');
    want.imageSmoothingEnabled = false;
    want.drawImage(frame, 0, 0, image.width, image.height);
    const have = canvas(image.width, image.height).getContext('2d');
    have.drawImage(image, 0, 0);
    const a = want.getImageData(0, 0, image.width, image.height).data;
    const b = have.getImageData(0, 0, image.width, image.height).data;
    let differing = 0;
    for (let i = 0; i < a.length; i += 4) if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) ++differing;
    return differing;
  }, shotData);
}

// Waits until the frame is the expected screen (or the time is up), then
// keeps it as OUT_DIR/<name>.png.
async function shot(page, name, timeoutMs = 8000, expected = name) {
  const end = Date.now() + timeoutMs;
  let differing = -1;
  for (;;) {
    differing = await differingPixels(page, path.join(expectedDir, expected + '.png'));
    if (differing === 0 || Date.now() > end) break;
    await sleep(150);
  }
  const data = await page.evaluate(() => window.Module.vk14FrameCanvas ? window.Module.vk14FrameCanvas.toDataURL('image/png') : '');
  if (data) fs.writeFileSync(path.join(outDir, name + '.png'), Buffer.from(data.split(',')[1], 'base64'));
  if (differing !== 0) result.differing[name] = differing;
  console.log(`web-test: ${name}: ${differing === 0 ? 'equal' : differing + ' pixels differ'}`);
  // The picture may be complete a moment before the program waits for
  // input again (the replay scripts give it a second after each step).
  await sleep(300);
}

async function started(page) {
  await page.waitForFunction(() => window.Module && window.Module.calledRun, {timeout: 60000});
}

// A whole page pixel (where a touch or a click lands) whose screen pixel is
// (x, y); a screen pixel that no page pixel maps to is a fault of the test.
async function pagePoint(page, x, y) {
  const box = await page.evaluate(() => document.getElementById('screen').getBoundingClientRect().toJSON());
  const find = (at, from, size, count) => {
    for (let c = Math.floor(from + at * size / count) - 1; c <= Math.ceil(from + (at + 1) * size / count) + 1; ++c) {
      if (Math.floor((c - from) * count / size) === at) return c;
    }
    throw new Error(`screen pixel ${at} of ${count} is no page pixel at ${JSON.stringify(box)}`);
  };
  return [find(x, box.left, box.width, 640), find(y, box.top, box.height, 480)];
}

async function clickScreen(page, x, y) {
  const [px, py] = await pagePoint(page, x, y);
  await page.mouse.move(px, py);
  await sleep(300);
  await page.mouse.click(px, py);
}

async function tapScreen(page, x, y) {
  const [px, py] = await pagePoint(page, x, y);
  await page.touchscreen.tap(px, py);
}

// A finger drawn across the screen from one screen pixel to another.
async function swipe(page, from, to) {
  const [x0, y0] = await pagePoint(page, from[0], from[1]);
  const [x1, y1] = await pagePoint(page, to[0], to[1]);
  await page.touchscreen.touchStart(x0, y0);
  for (let i = 1; i <= 5; ++i) {
    await page.touchscreen.touchMove(x0 + (x1 - x0) * i / 5, y0 + (y1 - y0) * i / 5);
    await sleep(16);
  }
  await page.touchscreen.touchEnd();
}

// A tap on a button of the page.
async function tap(page, selector) {
  const box = await page.$eval(selector, (el) => el.getBoundingClientRect().toJSON());
  if (!box.width || !box.height) throw new Error(selector + ' is not on the page');
  await page.touchscreen.tap(box.left + box.width / 2, box.top + box.height / 2);
  await sleep(100);
}

// Types text as a keyboard with these letters does: a key event carrying
// each character (ő and ű are keys of a Hungarian keyboard).
async function typeText(page, text) {
  const cdp = await page.target().createCDPSession();
  for (const ch of text) {
    await cdp.send('Input.dispatchKeyEvent', {type: 'keyDown', key: ch, text: ch, unmodifiedText: ch});
    await cdp.send('Input.dispatchKeyEvent', {type: 'keyUp', key: ch});
    await sleep(30);
  }
  await cdp.detach();
}

async function consoleText(page) {
  return page.evaluate(() => document.getElementById('console').textContent);
}

async function ended(page, timeout = 20000) {
  await page.waitForFunction(() => window.Module && window.Module.vk14ExitCode !== undefined, {timeout});
  return page.evaluate(() => window.Module.vk14ExitCode);
}

async function mainThreadSeconds(cdp) {
  const {metrics} = await cdp.send('Performance.getMetrics');
  return metrics.find((m) => m.name === 'TaskDuration').value;
}

// The tab's main-thread share (percent) over a quiet while.
async function idleShare(cdp, ms) {
  const busy0 = await mainThreadSeconds(cdp);
  const t0 = Date.now();
  await sleep(ms);
  const busy1 = await mainThreadSeconds(cdp);
  return 100 * (busy1 - busy0) / ((Date.now() - t0) / 1000);
}

async function pageScreenshot(page, name) {
  await page.screenshot({path: path.join(outDir, name + '.png')});
}

// 1. A first visit at a keyboard: the sound set-up, the logo key, a link on
// the main menu, the right page edge, Backspace, a search typed in
// Hungarian, a bookmark on an article and its export; the figures of a
// page turn; the settings as a file.
async function desktopVisit(browser) {
  const page = await openPage(browser);
  await page.goto(url + '?NOANIM');
  await started(page);
  await page.keyboard.press('Enter');
  await sleep(2000);
  await page.keyboard.press('Space');
  await shot(page, 'menu', 20000);
  const sharp = await unsharpPixels(page);
  if (sharp !== 0) problem(`the canvas in a 1280x1000 window is no exact double of the frame (${sharp})`);
  await pageScreenshot(page, 'page-desktop-menu');
  await clickScreen(page, 50, 348);
  await shot(page, 'article');
  await clickScreen(page, 620, 250);
  await shot(page, 'page2');
  await page.keyboard.press('Backspace');
  await shot(page, 'back');
  await page.keyboard.press('k');
  await sleep(500);
  await typeText(page, 'szerkesztőség');
  await shot(page, 'typed');
  await page.keyboard.press('Enter');
  await shot(page, 'search');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Enter');
  await shot(page, 'hit');
  await page.keyboard.down('Alt');
  await page.keyboard.press('Digit3');
  await page.keyboard.up('Alt');
  await sleep(500);
  await page.keyboard.press('F2');
  await shot(page, 'marked');
  await page.waitForFunction(() => window.Module.vk14Downloads.length > 0, {timeout: 10000}).catch(() => {});
  await sleep(1000);  // the download lands on disk
  result.downloads = await page.evaluate(() => window.Module.vk14Downloads);
  fs.writeFileSync(path.join(outDir, 'console-1.txt'), await consoleText(page));

  const cdp = await page.target().createCDPSession();
  await cdp.send('Performance.enable');
  // A hidden page: no drawing, the idle wait as long as a visible one.
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', {configurable: true, get: () => true});
    Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => 'hidden'});
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await sleep(1000);
  result.figures.hidden_main_thread_percent = +(await idleShare(cdp, 5000)).toFixed(2);
  await page.evaluate(() => {
    delete document.hidden;
    delete document.visibilityState;
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await shot(page, 'marked-shown-again', 8000, 'marked');

  // The settings as a file, from the page's "..." panel.
  await page.click('#more-open');
  await page.click('#settings-export');
  const zip = path.join(downloads, 'VK14-BEALLITASOK.ZIP');
  for (let i = 0; i < 50 && !fs.existsSync(zip); ++i) await sleep(100);
  if (!fs.existsSync(zip)) problem('the settings export arrived as no download');
  await cdp.detach();
  return page;
}

// 2. A reload: the settings come back from the browser's storage, the
// bookmark's digit returns to the page, a tap turns it, the exit question
// ends the run; then the whole issue exported; the time to the first frame.
async function desktopReload(page) {
  await page.reload();
  await started(page);
  await sleep(2000);
  await page.keyboard.press('Space');
  await shot(page, 'menu2', 20000);
  await page.keyboard.press('3');
  await shot(page, 'recalled');
  await tapScreen(page, 620, 250);
  await shot(page, 'tapped');

  const cdp = await page.target().createCDPSession();
  await cdp.send('Performance.enable');
  await sleep(1000);
  result.figures.idle_main_thread_percent = +(await idleShare(cdp, 10000)).toFixed(2);
  await cdp.detach();

  await page.keyboard.press('Escape');
  await shot(page, 'exitq');
  await page.keyboard.press('i');
  result.exit_code = await ended(page);
  fs.writeFileSync(path.join(outDir, 'console-2.txt'), await consoleText(page));

  await page.goto(url + '?KIMENT');
  result.kiment_exit_code = await ended(page, 60000);
  await sleep(1000);
  result.kiment_downloads = await page.evaluate(() => window.Module.vk14Downloads);

  // Junk in the address is never fatal; an option of the PC's reader is
  // refused as the PC's reader refuses an unknown one.
  for (const [query, want] of [['?%', null], ['?NOANIM&100%', null], ['?--help', 64], ['?--bogus', 64]]) {
    await page.goto('about:blank');
    await page.goto(url + query);
    if (want === null) {
      await started(page);
      await sleep(1500);
      const state = await page.evaluate(() => ({failed: !document.getElementById('failure').hidden,
        code: window.Module.vk14ExitCode}));
      if (state.failed || state.code !== undefined) problem(`${query} stopped the page: ${JSON.stringify(state)}`);
    } else {
      const code = await ended(page, 30000).catch(() => 'none');
      const text = await consoleText(page);
      if (code !== want || !/^vk14: /m.test(text)) problem(`${query} ended with ${code}: ${text.trim()}`);
    }
  }

  // From the page's start to the logo's first frame (the settings kept, so
  // no set-up question waits).
  await page.goto('about:blank');
  await page.goto(url + '?NOANIM');
  await page.waitForFunction(() => window.Module && window.Module.vk14LogoMs, {timeout: 60000});
  result.figures.logo_first_frame_ms = Math.round(await page.evaluate(() => window.Module.vk14LogoMs));
  return page;
}

// 3. Offline: the page of the visits above, the network gone, a reload
// reaches the menu with its music; the manifest passes the browser's
// installability check.
async function offline(page) {
  await page.evaluate(async () => {
    const reg = await navigator.serviceWorker.ready;
    // Every file the offline copy keeps is in it (the music comes last).
    for (let i = 0; i < 200; ++i) {
      const names = await caches.keys();
      const cache = names.length ? await caches.open(names[0]) : null;
      const keys = cache ? await cache.keys() : [];
      if (reg.active && keys.length >= 20) return;
      await new Promise((r) => setTimeout(r, 100));
    }
  });
  const cdp = await page.target().createCDPSession();
  const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
  result.installability_errors = installabilityErrors.map((e) => e.errorId);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', {offline: true, latency: 0, downloadThroughput: -1,
    uploadThroughput: -1});
  await page.reload();
  await started(page);
  await sleep(2000);
  await page.keyboard.press('Space');
  await shot(page, 'offline-menu', 20000, 'menu2');
  const music = await page.evaluate(() => {
    try { return window.Module.FS.stat('/vk14/VK#14_01.MOD').size; } catch (e) { return 0; }
  });
  if (!music) problem('offline, the first music was not there');
  await cdp.send('Network.emulateNetworkConditions', {offline: false, latency: 0, downloadThroughput: -1,
    uploadThroughput: -1});
  await cdp.detach();
}

// 4. The exported settings into a fresh browser: the bookmarks come back.
async function settingsImport() {
  const browser = await launch(profileDir + '-fresh');
  try {
    const page = await openPage(browser);
    await page.goto(url + '?NOANIM');
    await started(page);
    await page.click('#more-open');
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#settings-import')]);
    await chooser.accept([path.join(downloads, 'VK14-BEALLITASOK.ZIP')]);
    await page.waitForNavigation({timeout: 20000});
    await started(page);
    await sleep(2000);  // no sound question: SOUND.CFG came too
    await page.keyboard.press('Space');
    await shot(page, 'imported-menu', 20000, 'menu2');
    await page.keyboard.press('3');
    await shot(page, 'imported-recalled', 8000, 'recalled');
  } finally {
    await browser.close();
  }
}

// 5. The phone: 390x844 at three device pixels a pixel, touch only, not one
// key event. The steps of phone.vks.
async function phone() {
  const browser = await launch(profileDir + '-phone', {width: 390, height: 844});
  try {
    const page = await openPage(browser, PHONE);
    await page.setUserAgent(PHONE_AGENT);
    if (process.env.WEB_TEST_DEBUG) page.on('console', (m) => console.log('page: ' + m.text()));
    await page.evaluateOnNewDocument((debug) => {
      if (debug) {
        for (const t of ['mousemove', 'mousedown', 'mouseup', 'keydown']) {
          window.addEventListener(t, (e) => console.log(performance.now().toFixed(0), t, e.clientX, e.clientY, e.key || ''), true);
        }
      }
      window.vk14KeyEvents = 0;
      window.vk14Debug = debug;
      window.addEventListener('keydown', (e) => { if (e.isTrusted) ++window.vk14KeyEvents; }, true);
    }, !!process.env.WEB_TEST_DEBUG);
    await page.goto(url + '?NOANIM');
    await started(page);
    if (process.env.WEB_TEST_DEBUG) {
      await page.evaluate(() => {
        const real = window.Module._vk14_web_pointer;
        window.Module._vk14_web_pointer = (k, x, y) => { console.log('pointer', k, x, y); real(k, x, y); };
      });
    }
    await sleep(1500);
    await tap(page, '#bar [data-key="Enter"]');
    await shot(page, 'phone-menu', 25000);
    await pageScreenshot(page, 'page-phone-menu');
    await tapScreen(page, 50, 348);
    await shot(page, 'phone-article');
    await swipe(page, [400, 251], [150, 251]);
    await shot(page, 'phone-swiped');
    await tap(page, '#bar [data-key="PgUp"]');
    await shot(page, 'phone-bar-back');
    await tap(page, '#bar [data-key="PgDn"]');
    await shot(page, 'phone-bar-next');

    // The search through the text field, the phone's keyboard as an input
    // method: "szerkesztő" committed at once, "ség" composed first.
    await tap(page, '#bar [data-typing="text"]');
    const focused = await page.evaluate(() => document.activeElement && document.activeElement.id);
    if (focused !== 'type-in') problem('the search button left the focus on ' + focused);
    const cdp = await page.target().createCDPSession();
    await cdp.send('Input.insertText', {text: 'szerkesztő'});
    await cdp.send('Input.imeSetComposition', {text: 'sé', selectionStart: 2, selectionEnd: 2});
    await cdp.send('Input.imeSetComposition', {text: 'ség', selectionStart: 3, selectionEnd: 3});
    await cdp.send('Input.insertText', {text: 'ség'});
    await shot(page, 'phone-typed');
    await pageScreenshot(page, 'page-phone-typing');
    await tap(page, '#type-enter');
    await shot(page, 'phone-search', 10000);
    const typing = await page.evaluate(() => document.body.classList.contains('typing'));
    if (typing) problem('the text field stayed open after the search');
    await tapScreen(page, 300, 235);
    await shot(page, 'phone-hit');
    await tap(page, '#bar [data-typing="digits"]');
    await cdp.send('Input.insertText', {text: '1'});
    await tap(page, '#type-enter');
    await shot(page, 'phone-jumped');
    await tap(page, '#marks-open');
    await tap(page, '#mark-store');
    await tap(page, '#marks [data-digit="3"]');
    await sleep(500);
    await tap(page, '#bar [data-text="f"]');
    await shot(page, 'phone-main');
    await tap(page, '#marks [data-digit="3"]');
    await shot(page, 'phone-recalled');
    await tap(page, '#marks-open');

    await tap(page, '#fullscreen');
    await sleep(1000);
    const fullscreen = await page.evaluate(() => document.fullscreenElement && document.fullscreenElement.id);
    if (fullscreen !== 'app') problem('the fullscreen button made ' + fullscreen + ' fullscreen');
    await tap(page, '#bar [data-key="PgDn"]');
    await shot(page, 'phone-fullscreen-next');
    await pageScreenshot(page, 'page-phone-fullscreen');

    // Turned sideways: the same frame, the bar beside it, nothing scrolls.
    await page.setViewport({...PHONE, width: 844, height: 390});
    await sleep(800);
    await shot(page, 'phone-landscape', 8000, 'phone-fullscreen-next');
    await pageScreenshot(page, 'page-phone-landscape');
    const keys = await page.evaluate(() => window.vk14KeyEvents);
    if (keys !== 0) problem(`the phone run saw ${keys} key events`);
    await cdp.detach();
  } finally {
    await browser.close();
  }
}

// 6. Classic 15-pixel scrollbars: at every window size the page fits
// without scrolling, the canvas within the window, and a window of a whole
// multiple of 640x480 shows the picture at that multiple.
async function scrollbars() {
  const browser = await launch(profileDir + '-bars', {scrollbars: true});
  try {
    const page = await openPage(browser);
    await page.goto(url + '?NOANIM');
    await started(page);
    const sizes = [[1280, 960], [640, 480], [1000, 700], [800, 1200], [1920, 1080], [390, 844], [844, 390]];
    for (const [width, height] of sizes) {
      await page.setViewport({width, height});
      await sleep(600);
      const m = await page.evaluate(() => {
        const d = document.documentElement, r = document.getElementById('screen').getBoundingClientRect();
        return {scrollW: d.scrollWidth, scrollH: d.scrollHeight, clientW: d.clientWidth, clientH: d.clientHeight,
          innerW: innerWidth, innerH: innerHeight, left: r.left, top: r.top, right: r.right, bottom: r.bottom,
          w: r.width, h: r.height, bar: getComputedStyle(document.getElementById('bar')).position};
      });
      const where = `${width}x${height}`;
      if (m.clientW !== m.innerW || m.clientH !== m.innerH) problem(`${where}: scrollbars took room: ${JSON.stringify(m)}`);
      if (m.scrollW > m.clientW || m.scrollH > m.clientH) problem(`${where}: the page overflows: ${JSON.stringify(m)}`);
      if (m.left < 0 || m.top < 0 || m.right > m.innerW + 0.5 || m.bottom > m.innerH + 0.5) {
        problem(`${where}: the canvas leaves the window: ${JSON.stringify(m)}`);
      }
      if ((width === 1280 && height === 960) || (width === 640 && height === 480)) {
        if (m.w !== width || m.h !== height) problem(`${where}: the picture is ${m.w}x${m.h}, not the window's`);
      }
    }
    await page.setViewport({width: 1280, height: 960});
    await sleep(600);
    await pageScreenshot(page, 'page-desktop-scrollbars');

    // Fullscreen on a 16:9 screen: the picture letterboxed in its own box,
    // and a click on the right page edge turns the page.
    await page.setViewport({width: 1600, height: 900});
    await sleep(2000);
    await page.keyboard.press('Enter');
    await sleep(2000);
    await page.keyboard.press('Space');
    await shot(page, 'letterbox-menu', 20000, 'menu');
    await clickScreen(page, 50, 348);
    await shot(page, 'letterbox-article', 8000, 'article');
    await page.keyboard.down('Alt');
    await page.keyboard.press('Enter');
    await page.keyboard.up('Alt');
    await page.waitForFunction(() => document.fullscreenElement, {timeout: 5000}).catch(() => {});
    await sleep(1500);
    const fs16 = await page.evaluate(() => ({el: document.fullscreenElement && document.fullscreenElement.id,
      box: document.getElementById('screen').getBoundingClientRect().toJSON()}));
    if (fs16.el !== 'app') problem('Alt+Enter made ' + fs16.el + ' fullscreen');
    await clickScreen(page, 620, 250);
    await shot(page, 'letterbox-page2', 8000, 'page2');

    // A page turn's main-thread time at a desktop's size: PgDn and PgUp in
    // turn, less what the same time costs idle.
    await page.setViewport({width: 1280, height: 960});
    await page.keyboard.down('Alt');
    await page.keyboard.press('Enter');
    await page.keyboard.up('Alt');
    await sleep(1500);
    const cdp = await page.target().createCDPSession();
    await cdp.send('Performance.enable');
    const idle = await idleShare(cdp, 4000);
    const turns = 20;
    const busy0 = await mainThreadSeconds(cdp);
    const t0 = Date.now();
    for (let i = 0; i < turns; ++i) {
      await page.keyboard.press(i % 2 ? 'PageUp' : 'PageDown');
      await sleep(400);
    }
    const busy1 = await mainThreadSeconds(cdp);
    const seconds = (Date.now() - t0) / 1000;
    result.figures.page_turn_main_thread_ms = +((1000 * (busy1 - busy0) - 10 * idle * seconds) / turns).toFixed(2);
    await cdp.detach();

    // A volume step's way to the ear: from the key to the audio thread's
    // word that it plays at the new volume, and the output's own latency.
    const steps = [];
    for (const key of ['Minus', 'Minus', 'Equal', 'Equal']) {
      await page.evaluate(() => {
        window.vk14KeyAt = 0;
        window.addEventListener('keydown', () => { window.vk14KeyAt = window.vk14KeyAt || performance.now(); },
          {capture: true, once: true});
        window.Module.vk14Audio.onVolumeApplied = () => { window.vk14Applied = performance.now(); };
        window.vk14Applied = 0;
      });
      await page.keyboard.press(key === 'Minus' ? '-' : '+');
      await page.waitForFunction(() => window.vk14Applied > 0, {timeout: 5000}).catch(() => {});
      steps.push(await page.evaluate(() => {
        const a = window.Module.vk14Audio;
        if (!window.vk14Applied || !a.node.port) return -1;
        return window.vk14Applied - window.vk14KeyAt + 1000 * ((a.ctx.baseLatency || 0) + (a.ctx.outputLatency || 0)) +
          1000 * 128 / a.ctx.sampleRate;
      }));
      await sleep(300);
    }
    result.figures.volume_latency_ms = steps.includes(-1) ? -1 : Math.round(Math.max(...steps));
  } finally {
    await browser.close();
  }
}

// WEB_TEST_ONLY=phone (or scrollbars) runs that part alone, for a look.
(async () => {
  const only = process.env.WEB_TEST_ONLY;
  if (!only) {
    const browser = await launch(profileDir);
    try {
      const page = await desktopVisit(browser);
      await desktopReload(page);
      await offline(page);
    } finally {
      await browser.close();
    }
    await settingsImport();
  }
  if (!only || only === 'phone') await phone();
  if (!only || only === 'scrollbars') await scrollbars();
  fs.writeFileSync(path.join(outDir, 'result.json'), JSON.stringify(result, null, 2));
})().catch((e) => {
  console.log('web-test: ' + (e && e.stack || e));
  fs.writeFileSync(path.join(outDir, 'result.json'), JSON.stringify(result, null, 2));
  process.exit(1);
});
