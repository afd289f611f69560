// The web edition's browser test: Debian's chromium, headless, driven over
// the DevTools protocol. It loads the page from tools/serve-web.sh, waits for
// the game screen, taps a joinable pair with touch events and sees it
// matched, lets the game's own bot win a level, reloads and sees the progress
// kept, hides the page and sees the level paused and saved, then stops the
// server and reloads: the game must start from the service worker's cache.
// Writes a screenshot and prints the web figures as "NAME VALUE UNIT" lines.
'use strict';
const CDP = require('chrome-remote-interface');
const { spawn, execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const options = { verbose: '', only: '', url: '', screenshot: '', firstScreenshot: '', figures: '', chromium: 'chromium', serverPid: 0,
                  cloudUrl: '', cloudSpki: '', cloudDb: '' };
for (let i = 2; i < process.argv.length; i += 2) options[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
let failures = 0, passes = 0;
function check(ok, what) {
  if (ok) { passes++; console.log(`ok: ${what}`); } else { failures++; console.log(`FAILED: ${what}`); }
  return ok;
}

function startChromium(profile) {
  return new Promise((resolve, reject) => {
    const child = spawn(options.chromium, [
      '--headless=new', '--no-sandbox', '--no-first-run', '--no-default-browser-check', '--disable-gpu-sandbox',
      '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=user-gesture-required',
      '--remote-debugging-port=0', `--user-data-dir=${profile}`, '--window-size=540,960', '--lang=fr', '--accept-lang=fr-FR,fr',
      // The cloud check's throw-away loopback certificate, accepted by its key alone.
      ...(options.cloudSpki ? [`--ignore-certificate-errors-spki-list=${options.cloudSpki}`] : []),
      'about:blank'], { stdio: ['ignore', 'ignore', 'pipe'] });
    let text = '';
    const timer = setTimeout(() => reject(new Error('chromium did not start: ' + text.slice(-500))), 30000);
    child.stderr.on('data', (chunk) => {
      text += chunk;
      const m = text.match(/DevTools listening on ws:\/\/[^:]+:(\d+)\//);
      if (m) { clearTimeout(timer); resolve({ child, port: Number(m[1]) }); }
    });
    child.on('exit', (code) => { clearTimeout(timer); reject(new Error(`chromium ended (${code}): ${text.slice(-500)}`)); });
  });
}

async function main() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vandelorp-chromium-'));
  const { child, port } = await startChromium(profile);
  let client;
  try {
    const targets = await CDP.List({ port });
    const page = targets.find((t) => t.type === 'page');
    client = await CDP({ port, target: page });
    const { Page, Runtime, Network, Emulation, Input, Storage } = client;
    await Page.enable();
    await Network.enable();
    await Runtime.enable();
    Runtime.consoleAPICalled(({ type, args }) => {
      if (type === 'error' || type === 'warning' || options.verbose === 'all')
        console.log(`page ${type}: ${args.map((a) => a.value !== undefined ? a.value : a.description).join(' ')}`);
    });
    Runtime.exceptionThrown(({ exceptionDetails }) =>
      console.log(`page exception: ${exceptionDetails.exception ? exceptionDetails.exception.description : exceptionDetails.text}`));
    // A phone's portrait screen with touch.
    await Emulation.setDeviceMetricsOverride({ width: 540, height: 960, deviceScaleFactor: 1, mobile: true });
    await Emulation.setTouchEmulationEnabled({ enabled: true, maxTouchPoints: 5 });

    let transferBytes = 0;
    const requestUrls = new Map();
    Network.requestWillBeSent(({ requestId, request }) => requestUrls.set(requestId, request.url));
    Network.loadingFinished(({ requestId, encodedDataLength }) => {
      transferBytes += encodedDataLength;
      if (options.verbose) console.log(`loaded ${requestUrls.get(requestId)}: ${encodedDataLength} bytes`);
    });

    const evaluate = async (expression) => {
      const { result, exceptionDetails } = await Runtime.evaluate({ expression, awaitPromise: true, returnByValue: true });
      if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.text}`);
      return result.value;
    };
    const state = async () => {
      const text = await evaluate(
        "typeof Module !== 'undefined' && Module._vandelorp_test_state ? UTF8ToString(Module._vandelorp_test_state()) : '{}'");
      return JSON.parse(text || '{}');
    };
    const waitFor = async (predicate, seconds, what) => {
      const end = Date.now() + seconds * 1000;
      let last = {};
      while (Date.now() < end) {
        try { last = await state(); } catch (e) { last = { error: String(e) }; }
        if (predicate(last)) return last;
        await sleep(100);
      }
      check(false, `${what} (within ${seconds} s; last state ${JSON.stringify(last).slice(0, 400)})`);
      return null;
    };
    const load = async (url) => {
      await Page.navigate({ url: 'about:blank' });
      await sleep(200);
      const started = Date.now();
      await Page.navigate({ url });
      return started;
    };
    const tap = async (point) => {
      const touch = [{ x: point.x, y: point.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
      await Input.dispatchTouchEvent({ type: 'touchStart', touchPoints: touch });
      await sleep(60);
      await Input.dispatchTouchEvent({ type: 'touchEnd', touchPoints: [] });
    };
    const figures = [];
    let s;

    // --only cloud: the cloud-save part alone; --only first: the first start
    // alone (its figure; bench/web-figures.sh --runs N repeats it).
    pageChecks: {
    if (options.only === 'cloud') break pageChecks;

    // 1. The first start: the game screen comes up (a new player's tutorial
    // over the board) in the page's language.
    transferBytes = 0;
    const loadStarted = await load(`${options.url}#autoplay=1&autoplay-delay=0.15&seed=3`);
    s = await waitFor((st) => st.started && st.playable, 90, 'the game screen comes up playable');
    if (!s) return;
    const firstPlayableMs = Date.now() - loadStarted;
    if (options.verbose) {
      console.log('page timing: ' + JSON.stringify(await evaluate(`({runtime: Module.vandelorpRuntimeAt,
          main: Module.vandelorpMainAt, splashShown: window.vandelorpSplashShownAt(), phases: Module.vandelorpPhases, now: performance.now()})`)));
    }
    check(true, `the game screen is playable after ${firstPlayableMs} ms (level ${s.level})`);
    check(s.language === 'fr', `the page's language (fr) is the first start's language (got ${s.language})`);
    if (options.firstScreenshot) {
      const { data } = await Page.captureScreenshot({ format: 'png' });
      fs.writeFileSync(options.firstScreenshot, Buffer.from(data, 'base64'));
    }
    figures.push(['web_first_playable', String(firstPlayableMs), 'ms']);
    if (options.only === 'first') break pageChecks;
    // Thai breaks at word boundaries (ICU's dictionary in the page): "hello" + "sir" + "thank you".
    const thai = await evaluate(`UTF8ToString(Module.ccall('vandelorp_test_line_breaks', 'number', ['string', 'string'],
        ['\u0e2a\u0e27\u0e31\u0e2a\u0e14\u0e35\u0e04\u0e23\u0e31\u0e1a\u0e02\u0e2d\u0e1a\u0e04\u0e38\u0e13', 'th']))`);
    check(thai === '[6,10]', `Thai text breaks at its word boundaries (${thai}, wanted [6,10])`);
    // The frame times of play from here on (the tutorial, the level, its win), not of loading.
    await evaluate('Module._vandelorp_reset_frame_times(), true');

    // 2. The game's bot (started from the address) plays the tutorial and
    // level 1 through the touch path and wins it; the win is saved.
    const levelBefore = s.level;
    s = await waitFor((st) => st.finished, 240, 'the bot plays its level to the end');
    if (!s) return;
    figures.push(['web_frame_p99', s.frameP99Ms.toFixed(2), 'ms']);
    check(s.frames > 300, `the level was played in ${s.frames} frames (p50 ${s.frameP50Ms.toFixed(2)} ms, ` +
          `p99 ${s.frameP99Ms.toFixed(2)} ms a frame)`);
    // Everything the first load fetched (the service worker's own copy is not the page's transfer).
    figures.push(['web_transfer_total', (transferBytes / 1e6).toFixed(2), 'MB']);
    await evaluate(`new Promise((r) => { const t = setInterval(() => {
        if (!Module.vandelorpIsCommitting()) { clearInterval(t); r(true); } }, 50); })`);
    check(s.level > levelBefore, `the level was won (level ${levelBefore} -> ${s.level})`);
    const wonLevel = s.level;

    // 3. A reload keeps the progress (IndexedDB).
    await load(options.url);
    s = await waitFor((st) => st.started && st.playable && st.pair, 60, 'the game starts again after the reload');
    if (!s) return;
    check(s.level === wonLevel, `the progress was kept over the reload (level ${s.level})`);

    // 4. Two joinable tiles tapped with touch events are matched.
    const before = s.tiles;
    await tap(s.pair[0]);
    await sleep(250);
    await tap(s.pair[1]);
    s = await waitFor((st) => st.tiles === before - 2, 10, 'the tapped pair is matched');
    if (s) check(true, `the tapped pair was matched (${before} -> ${s.tiles} tiles)`);

    // 5. A hidden page is the app in the background: the level pauses and is saved.
    const commitsBefore = await evaluate('Module.vandelorpCommits');
    await evaluate(`Object.defineProperty(document, 'visibilityState', {value: 'hidden', configurable: true});
                    document.dispatchEvent(new Event('visibilitychange')); true`);
    await sleep(500);
    const commitsAfter = await evaluate('Module.vandelorpCommits');
    check(commitsAfter > commitsBefore, `hiding the page saved the record into IndexedDB (${commitsBefore} -> ${commitsAfter} copies)`);
    await evaluate(`Object.defineProperty(document, 'visibilityState', {value: 'visible', configurable: true});
                    document.dispatchEvent(new Event('visibilitychange')); true`);
    s = await waitFor((st) => st.started && !st.playable, 5, 'the level comes back paused');
    if (s) check(true, 'the level came back paused');

    // 6. Offline: with the server gone, a reload starts the game from the service worker's cache.
    const controlled = await evaluate(`navigator.serviceWorker.ready.then(() => new Promise((r) => {
        if (navigator.serviceWorker.controller) return r(true);
        navigator.serviceWorker.addEventListener('controllerchange', () => r(true));
        setTimeout(() => r(!!navigator.serviceWorker.controller), 10000); }))`);
    check(controlled, 'the service worker controls the page');
    if (options.serverPid) process.kill(Number(options.serverPid), 'SIGTERM');
    await Network.emulateNetworkConditions({ offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    await load(options.url);
    s = await waitFor((st) => st.started && st.playable && st.pair, 90, 'the game starts offline from the cache');
    if (s) check(s.level === wonLevel, `the game started offline, on the saved level ${s.level}`);
    await sleep(1000);

    // The canvas follows the window: a phone turned to landscape, then back.
    await Emulation.setDeviceMetricsOverride({ width: 960, height: 540, deviceScaleFactor: 1, mobile: true });
    s = await waitFor((st) => st.window && st.window.width === 960 && st.window.height === 540, 10,
                      'the game takes the turned window (960x540)');
    if (s) check(true, 'the game took the turned window (960x540)');
    await Emulation.setDeviceMetricsOverride({ width: 540, height: 960, deviceScaleFactor: 1, mobile: true });
    s = await waitFor((st) => st.window && st.window.width === 540 && st.window.height === 960, 10,
                      'the game takes the window turned back (540x960)');
    await sleep(1000);

    if (options.screenshot) {
      const { data } = await Page.captureScreenshot({ format: 'png' });
      fs.writeFileSync(options.screenshot, Buffer.from(data, 'base64'));
    }
    }  // pageChecks

    // 7. The cloud save, on the page's https origin whose server passes the
    // cloud endpoints on to the loopback cloud-save server. A new player's
    // bot plays the tutorial and level 1; then the player signs in (the
    // site's stand-in Google sign-in, through the side menu) and the bot wins
    // level 2: level 3 (its index, 2, as the service keeps it) reaches the
    // server. With the browser's data for the
    // site cleared (IndexedDB, the offline copy) the game starts as a new
    // player; that player wins level 1 and signs in: level 3, which only the
    // server holds, comes back.
    if (options.cloudUrl && options.only !== 'first') {
      await Network.emulateNetworkConditions({ offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
      const storedLevels = () => JSON.parse(execFileSync('/usr/bin/python3', ['-c',
        'import json, sqlite3, sys; print(json.dumps([r[0] for r in sqlite3.connect(sys.argv[1]).execute(' +
        '"SELECT lvl FROM records")]))', options.cloudDb]).toString());
      const playLevel = async (extra, what) => {
        await load(`${options.cloudUrl}#autoplay=1&autoplay-delay=0.1&seed=5${extra}`);
        const st = await waitFor((x) => x.finished, 240, what);
        if (st) await evaluate(`new Promise((r) => { const t = setInterval(() => {
            if (!Module.vandelorpIsCommitting()) { clearInterval(t); r(true); } }, 50); })`);
        return st;
      };
      s = await playLevel('', 'a new player on the cloud page wins level 1');
      if (s) s = await playLevel('&autoplay-sign-in=g', 'the player signs in and wins level 2');
      if (s) {
        const wonLevel = s.level;
        check(wonLevel === 3, `the signed-in player won level 2 (level ${wonLevel})`);
        // The service keeps the level's index (level 3 is 2).
        let levels = [];
        const end = Date.now() + 10000;
        while (Date.now() < end && !levels.includes(wonLevel - 1)) { levels = storedLevels(); await sleep(200); }
        check(levels.length === 1 && levels[0] === wonLevel - 1,
              `the cloud-save server holds the won level (level indexes ${JSON.stringify(levels)}, wanted [${wonLevel - 1}])`);
        await Storage.clearDataForOrigin({ origin: new URL(options.cloudUrl).origin, storageTypes: 'all' });
        s = await playLevel('', 'with the browser\'s data cleared a new player wins level 1');
        if (s) check(s.level === 2, `with the browser's data cleared the game started as a new player (level ${s.level})`);
        await load(`${options.cloudUrl}#autoplay=0&autoplay-sign-in=g`);
        s = await waitFor((st) => st.finished, 120, 'signing in again ends');
        if (s) check(s.level === wonLevel, `signing in again brought level ${wonLevel} back from the cloud (level ${s.level})`);
      }
    }

    for (const [name, value, unit] of figures) console.log(`${name} ${value} ${unit}`);
    if (options.figures) fs.writeFileSync(options.figures, figures.map((f) => f.join(' ')).join('\n') + '\n');
  } finally {
    if (client) await client.close().catch(() => {});
    child.kill('SIGTERM');
    await sleep(300);
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main().then(() => {
  console.log(`browser test: ${passes} passed, ${failures} failed`);
  process.exit(failures ? 1 : 0);
}, (error) => {
  console.log(`browser test: ${error.stack || error}`);
  console.log(`browser test: ${passes} passed, ${failures + 1} failed`);
  process.exit(1);
});
