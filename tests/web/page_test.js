// The page in the system's Chromium, driven as a player would drive it:
// the title appears, keys start a game and move the ship, a tap of Z is
// seen, leaving the page pauses and coming back resumes, 50 frames a second
// over 10 s, storage refused and the game plays on, and two tabs that rank
// in at once both keep their entry, which survives a reload; a damaged
// stored ranking is set aside and told; the newest
// replay, as the page's button downloads it, is written out for the native
// sim to verify.  Screenshots of the title and of play are kept.
// A replay the desktop recorded is watched in the page.  The host's menu:
// P opens it over the dimmed picture, a lowered music volume is heard and
// stored and survives a reload, and Esc in play asks before a second Esc
// goes to the title.
// Usage: node page_test.js URL OUT_DIR DESKTOP_REPLAY
'use strict';
const fs = require('fs');
const path = require('path');
const puppeteer = require('puppeteer-core');

const [url, outDir, desktopReplay] = process.argv.slice(2);
const RankingKey = '/player/data/vantorel/ranking.txt';
const SettingsKey = '/player/config/vantorel/vantorel.ini';
// Probe readings (vantorel_probe in the page's entry).
const Frame = 0, State = 1, ShipX = 2, Paused = 4, RankedAt = 5, FullScreen = 6, MenuOpen = 7, LinesShown = 8, Ranking = 100;
const Title = 0, WeaponSelect = 9, Play = 10;

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const failures = [];
function check(ok, what) {
  console.log((ok ? 'ok: ' : 'FAIL: ') + what);
  if (!ok) failures.push(what);
}

const probe = (page, what) => page.evaluate((w) => Module._vantorel_probe(w), what);
async function waitProbe(page, what, test, timeoutMs) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const v = await probe(page, what);
    if (test(v)) return v;
    if (Date.now() > until) return v;
    await sleep(50);
  }
}

async function open(context, before, type) {
  const page = await context.newPage(type ? { type } : undefined);
  await page.setViewport({ width: 800, height: 640 });
  page.on('pageerror', (e) => console.log('page error: ' + e.message));
  page.on('console', (m) => { if (m.type() === 'error') console.log('page console: ' + m.text()); });
  if (before) await page.evaluateOnNewDocument(before);
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => Module.vantorelFirstPicture && Module._vantorel_probe, { timeout: 20000 });
  return page;
}

// Bright pixels in the canvas as the player sees it (the title's letters).
function brightPixels(page) {
  return page.evaluate(() => {
    const c = document.getElementById('picture');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let n = 0;
    for (let i = 0; i < d.length; i += 4) if (d[i] + d[i + 1] + d[i + 2] > 300) ++n;
    return n;
  });
}

async function hold(page, keys, ms) {
  for (const k of keys) await page.keyboard.down(k);
  await sleep(ms);
  for (const k of keys.slice().reverse()) await page.keyboard.up(k);
}

async function storedRanking(page) {
  return page.evaluate((key) => new Promise((resolve) => {
    const open = indexedDB.open('vantorel', 1);
    open.onsuccess = () => {
      const get = open.result.transaction('files').objectStore('files').get(key);
      get.onsuccess = () => resolve(get.result || '');
    };
  }), RankingKey);
}

async function titleAndPlay(context) {
  const page = await open(context);
  const first = await page.evaluate(() => Module.vantorelFirstPicture);
  console.log('first picture ' + first.toFixed(0) + ' ms after the page was asked for');
  await waitProbe(page, Frame, (f) => f > 100, 10000);
  check(await brightPixels(page) > 3000, 'the title appears in the canvas');
  await page.screenshot({ path: path.join(outDir, 'title.png') });

  // A tap shorter than a frame (down and up at once) is still seen.
  await page.keyboard.press('KeyZ');
  check(await waitProbe(page, State, (s) => s === WeaponSelect, 3000) === WeaponSelect,
        'a tap of Z on the title is seen (the weapon select)');
  await sleep(300);
  await page.keyboard.press('KeyZ');
  check(await waitProbe(page, State, (s) => s === Play, 3000) === Play, 'Z starts the game');
  await sleep(500);
  const x0 = await probe(page, ShipX);
  await hold(page, ['ArrowLeft'], 500);
  const x1 = await probe(page, ShipX);
  await hold(page, ['ArrowRight', 'KeyZ'], 900);
  const x2 = await probe(page, ShipX);
  check(x1 < x0 && x2 > x1, `the arrows move the ship (x ${x0} -> ${x1} -> ${x2})`);
  await page.screenshot({ path: path.join(outDir, 'play.png') });

  // The effects sound (shots, hits) and the tune plays once a key was pressed.
  let loudest = 0, sound = null;
  await page.keyboard.down('KeyZ');
  for (let i = 0; i < 40 && loudest < 0.01; ++i) {
    await sleep(50);
    sound = await page.evaluate(() => Module.vantorelPage.soundState());
    loudest = Math.max(loudest, sound.peak);
  }
  await page.keyboard.up('KeyZ');
  check(sound.context === 'running' && sound.started > 0 && loudest >= 0.01,
        `the effects are heard (${sound.context}, ${sound.started} started, peak ${loudest.toFixed(3)})`);
  check(sound.tunePlaying && sound.tuneTime > 0.5, `the tune plays (at ${sound.tuneTime.toFixed(1)} s)`);

  // Leaving the page pauses the game; coming back resumes it.
  await page.evaluate(() => window.dispatchEvent(new Event('blur')));
  check(await waitProbe(page, Paused, (p) => p === 1, 2000) === 1, 'losing the focus pauses');
  const held = await probe(page, Frame);
  await sleep(500);
  check(await probe(page, Frame) === held, 'no frame runs while paused');
  await page.screenshot({ path: path.join(outDir, 'paused.png') });
  await page.evaluate(() => window.dispatchEvent(new Event('focus')));
  check(await waitProbe(page, Paused, (p) => p === 0, 2000) === 0, 'the focus back resumes');
  await sleep(300);
  check(await probe(page, Frame) > held, 'frames run again after the resume');

  // A tab hidden behind another: the game pauses, and once the tab is back
  // it goes on from where it was, with no rush of frames to catch up.
  // (Its frames stop while hidden: the pause is handled once it is back.)
  const hiddenAt = await probe(page, Frame);
  const other = await page.browserContext().newPage();
  check(await page.evaluate(() => document.visibilityState) === 'hidden', 'the tab behind another is hidden');
  await sleep(2000);
  check(await probe(page, Frame) - hiddenAt <= 15, 'no frames run in a hidden tab');
  await other.close();
  await page.bringToFront();
  await page.evaluate(() => window.dispatchEvent(new Event('focus')));
  check(await waitProbe(page, Paused, (p) => p === 0, 2000) === 0 &&
        await waitProbe(page, Frame, (f) => f > hiddenAt + 20, 2000) > hiddenAt + 20,
        'the tab back in front goes on by itself');
  const back = await page.evaluate(() => new Promise((resolve) => {
    const f0 = Module._vantorel_probe(0);
    setTimeout(() => resolve(Module._vantorel_probe(0) - f0), 200);
  }));
  check(back <= 15, `back from hiding, no frames are made up (${back} frames in 200 ms)`);

  // F5, F11 and Alt+Enter: the page's full screen, and the game's flag follows.
  for (const keys of [['F5'], ['F11'], ['AltLeft', 'Enter']]) {
    for (const on of [true, false]) {
      for (const k of keys) await page.keyboard.down(k);
      for (const k of keys.slice().reverse()) await page.keyboard.up(k);
      await page.waitForFunction((want) => !!document.fullscreenElement === want, { timeout: 3000 }, on)
        .catch(() => {});
      const shown = await page.evaluate(() => !!document.fullscreenElement);
      const flag = await waitProbe(page, FullScreen, (f) => f === (on ? 1 : 0), 2000);
      check(shown === on && flag === (on ? 1 : 0),
            `${keys.join('+')} ${on ? 'enters' : 'leaves'} full screen (page ${shown}, game ${flag})`);
    }
  }

  // 50 frames a second of the page's clock.
  const rate = await page.evaluate(() => new Promise((resolve) => {
    const f0 = Module._vantorel_probe(0), t0 = performance.now();
    setTimeout(() => resolve((Module._vantorel_probe(0) - f0) * 1000 / (performance.now() - t0)), 10000);
  }));
  check(Math.abs(rate - 50) <= 1, `50 +- 1 frames a second over 10 s (${rate.toFixed(2)})`);
  await page.close();
}

// The canvas as the player sees it: where the menu's panel edge is (its
// colour, 0x8080A0, drawn 2 pixels wide round the picture less 22 of its
// pixels), and the brightness of the picture's band outside it.
function menuPixels(page, band) {
  return page.evaluate((band) => {
    const c = document.getElementById('picture');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    const near = (i, r, g, b) => Math.abs(d[i] - r) < 16 && Math.abs(d[i + 1] - g) < 16 && Math.abs(d[i + 2] - b) < 16;
    let edge = 0, minX = c.width, maxX = -1, minY = c.height, maxY = -1;
    for (let y = 0; y < c.height; ++y)
      for (let x = 0; x < c.width; ++x) {
        const i = (y * c.width + x) * 4;
        if (!near(i, 128, 128, 160)) continue;
        ++edge;
        minX = Math.min(minX, x); maxX = Math.max(maxX, x); minY = Math.min(minY, y); maxY = Math.max(maxY, y);
      }
    // The band: the picture's own pixels outside the panel, left and right
    // (the picture is 640 wide, the panel's edge 596 of it).
    let bandLight = 0;
    if (band) {
      for (let y = band.top; y < band.bottom; ++y)
        for (const [x0, x1] of [[band.left, band.panelLeft], [band.panelRight, band.right]])
          for (let x = x0; x < x1; ++x) {
            const i = (y * c.width + x) * 4;
            bandLight += d[i] + d[i + 1] + d[i + 2];
          }
    }
    return { edge, box: { minX, maxX, minY, maxY }, bandLight };
  }, band);
}

// The band outside the panel's edge, from where the edge was found.
function bandOf(box) {
  const scale = (box.maxX - box.minX + 1) / 596;
  const inset = Math.round(22 * scale);
  return { top: box.minY, bottom: box.maxY, left: box.minX - inset + 1, panelLeft: box.minX - 1,
           panelRight: box.maxX + 2, right: box.maxX + inset };
}

async function storedSettings(page) {
  return page.evaluate((key) => new Promise((resolve) => {
    const open = indexedDB.open('vantorel', 1);
    open.onsuccess = () => {
      const get = open.result.transaction('files').objectStore('files').get(key);
      get.onsuccess = () => resolve(get.result || '');
    };
  }), SettingsKey);
}

const tap = async (page, key) => { await page.keyboard.down(key); await sleep(60); await page.keyboard.up(key); await sleep(60); };

async function hostMenu(browser) {
  const context = await browser.createBrowserContext();
  const page = await open(context);
  await waitProbe(page, Frame, (f) => f > 20, 5000);
  await tap(page, 'KeyZ');
  await waitProbe(page, State, (s) => s === WeaponSelect, 3000);
  await sleep(200);
  await tap(page, 'KeyZ');
  check(await waitProbe(page, State, (s) => s === Play, 3000) === Play, 'menu: a game under way');
  await sleep(1000);
  const inPlay = (await menuPixels(page)).edge;

  // P: the menu over the dimmed picture, and no frame runs.
  await tap(page, 'KeyP');
  check(await waitProbe(page, MenuOpen, (m) => m === 1, 2000) === 1 && await probe(page, Paused) === 1,
        'menu: P pauses and opens the menu');
  await sleep(200);
  const shown = await menuPixels(page);
  const band = bandOf(shown.box);
  const underMenu = await menuPixels(page, band);
  check(shown.edge > inPlay + 1000, `menu: the panel's edge is in the canvas (${shown.edge} pixels, ${inPlay} in play)`);
  await page.screenshot({ path: path.join(outDir, 'menu.png') });
  const frame = await probe(page, Frame);
  await sleep(300);
  check(await probe(page, Frame) === frame, 'menu: no frame runs while it is open');

  // Options, music volume one step down (left): heard at once and stored.
  await tap(page, 'ArrowDown');
  await tap(page, 'Enter');
  await tap(page, 'ArrowLeft');
  const volumes = await page.waitForFunction(() => Module.vantorelVolumes, { timeout: 2000 })
    .then((h) => h.jsonValue()).catch(() => null);
  const sound = await page.evaluate(() => Module.vantorelPage.soundState());
  check(volumes && Math.abs(volumes.music - 0.9) < 1e-6 && Math.abs(sound.tuneVolume - 0.9) < 1e-6,
        `menu: the music volume lowered is heard at once (${JSON.stringify(volumes)}, tune ${sound.tuneVolume})`);
  let stored = '';
  for (let i = 0; i < 40 && !/music-volume = 90/.test(stored); ++i) {
    await sleep(50);
    stored = await storedSettings(page);
  }
  check(/music-volume = 90/.test(stored), `menu: the new volume is stored (${JSON.stringify(stored.trim())})`);

  // Full screen from the menu: the browser's, and the game's flag follows.
  for (const key of ['ArrowDown', 'ArrowDown', 'ArrowDown']) await tap(page, key);
  for (const on of [true, false]) {
    await tap(page, 'Enter');
    await page.waitForFunction((want) => !!document.fullscreenElement === want, { timeout: 3000 }, on).catch(() => {});
    const flag = await waitProbe(page, FullScreen, (f) => f === (on ? 1 : 0), 2000);
    check(await page.evaluate(() => !!document.fullscreenElement) === on && flag === (on ? 1 : 0),
          `menu: its full screen row turns the page's full screen ${on ? 'on' : 'off'}`);
  }

  // Back to the first page, How to play (three rows below Options) for its
  // picture (the page's own: no screenshot key, Esc ending the game), and
  // back out, resume (Esc three times: how to play, the first page, the menu).
  await tap(page, 'Escape');
  for (const key of ['ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter']) await tap(page, key);
  await page.screenshot({ path: path.join(outDir, 'how-to-play.png') });
  await tap(page, 'Escape');
  await tap(page, 'Escape');
  check(await waitProbe(page, Paused, (p) => p === 0, 2000) === 0 && await probe(page, MenuOpen) === 0,
        'menu: Esc goes back and resumes');
  await sleep(300);
  check(await probe(page, Frame) > frame, 'menu: frames run again');
  // The band without the menu (the game's picture as it runs now), to
  // hold the dimmed band against.
  const bright = await menuPixels(page, band);
  check(underMenu.bandLight < bright.bandLight * 0.6,
        `menu: the picture beside its panel is dimmed (${underMenu.bandLight} < 0.6 x ${bright.bandLight})`);

  // Esc in play asks, and the game does not see it; a second Esc leaves.
  await tap(page, 'Escape');
  check(await waitProbe(page, MenuOpen, (m) => m === 1, 2000) === 1 && await probe(page, State) === Play,
        'menu: Esc in play asks "back to the title?" and the game goes on being played');
  const asking = await menuPixels(page, band);
  check(asking.bandLight < bright.bandLight * 0.6,
        `menu: the picture under the question is dimmed (${asking.bandLight} < 0.6 x ${bright.bandLight})`);
  await page.screenshot({ path: path.join(outDir, 'menu-leaving.png') });
  await tap(page, 'Escape');
  check(await waitProbe(page, State, (s) => s === Title, 3000) === Title, 'menu: a second Esc goes to the title');
  check(await waitProbe(page, Paused, (p) => p === 0, 1000) === 0, 'menu: the title runs');

  // The stored volume is the page's after a reload.
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => Module.vantorelFirstPicture && Module._vantorel_probe, { timeout: 20000 });
  await waitProbe(page, Frame, (f) => f > 5, 5000);
  const after = await page.evaluate(() => Module.vantorelPage.soundState());
  check(Math.abs(after.tuneVolume - 0.9) < 1e-6, `menu: the volume survives a reload (tune ${after.tuneVolume})`);
  await context.close();
}

// A replay in the player's store, chosen on the menu's replays page: in the
// weapon select it asks first and back returns to the list; on the title the
// session ends at once and the replay plays its own game in the page.
async function menuWatchesStoredReplay(browser) {
  const context = await browser.createBrowserContext();
  const page = await open(context);
  const text = fs.readFileSync(desktopReplay, 'utf8');
  await page.evaluate((key, text) => new Promise((resolve) => {
    const open = indexedDB.open('vantorel', 1);
    open.onsuccess = () => {
      const tx = open.result.transaction('files', 'readwrite');
      tx.objectStore('files').put(text, key);
      tx.oncomplete = resolve;
    };
  }), '/player/data/vantorel/replays/2026-12-18_10-00-00.replay', text);
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => Module.vantorelFirstPicture && Module._vantorel_probe, { timeout: 20000 });
  await waitProbe(page, Frame, (f) => f > 10, 5000);
  const toReplays = ['KeyP', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter'];
  await tap(page, 'KeyZ');
  await waitProbe(page, State, (s) => s === WeaponSelect, 3000);
  for (const key of toReplays) await tap(page, key);
  const list = await menuPixels(page);
  await tap(page, 'Enter');
  await sleep(300);
  const question = await menuPixels(page);
  check(await probe(page, MenuOpen) === 1 && await probe(page, State) === WeaponSelect &&
        question.edge < list.edge,
        `a replay chosen in the weapon select asks first (panel edge ${question.edge} < the list's ${list.edge})`);
  await page.screenshot({ path: path.join(outDir, 'menu-watch.png') });
  await tap(page, 'Escape');
  await sleep(300);
  check((await menuPixels(page)).edge === list.edge && await probe(page, State) === WeaponSelect,
        'back from the question shows the list again, the game kept');
  for (const key of ['Escape', 'Escape', 'Escape', 'Escape']) await tap(page, key);  // to the title
  check(await waitProbe(page, State, (s) => s === Title, 3000) === Title, 'the weapon select left for the title');
  await sleep(300);
  for (const key of toReplays) await tap(page, key);
  await page.screenshot({ path: path.join(outDir, 'menu-replays.png') });
  await tap(page, 'Enter');
  check(await waitProbe(page, State, (s) => s === Play, 5000) === Play, 'the menu\'s replays page watches a stored replay');
  await sleep(2000);
  check(await probe(page, Paused) === 0 && await probe(page, ShipX) < 100,
        'the chosen replay plays its own game, unpaused (its ship went left)');
  await context.close();
}

async function storageRefused(browser) {
  const context = await browser.createBrowserContext();
  const page = await open(context, () => {
    Object.defineProperty(window, 'indexedDB', { get() { throw new DOMException('refused', 'SecurityError'); } });
  });
  await waitProbe(page, Frame, (f) => f > 20, 5000);
  const notice = await page.$eval('#notice', (e) => (e.hidden ? '' : e.textContent));
  check(/does not keep/.test(notice), `storage refused: one notice on the page ("${notice}")`);
  check(await waitProbe(page, LinesShown, (n) => n > 0, 2000) > 0, 'storage refused: a line on the picture says so');
  await page.screenshot({ path: path.join(outDir, 'storage-refused.png') });
  await page.keyboard.press('KeyZ');
  await sleep(300);
  await page.keyboard.press('KeyZ');
  check(await waitProbe(page, State, (s) => s === Play, 3000) === Play, 'storage refused: the game plays');
  await context.close();
}

// Two tabs play a game each at once until it is over; the stored ranking's
// lowest places are below any score, so both rank in.
async function twoTabsRankIn(browser) {
  const context = await browser.createBrowserContext();
  const seed = await open(context);
  const lowRanking = await seed.evaluate(async (rankingKey, settingsKey) => {
    // The first stage's scores (the table's first 10 values).
    const lines = [10000, 9000, 8000, 7000, 6000, 5000, 4000, 3000, -1, -2];
    const text = await new Promise((resolve) => {
      const open = indexedDB.open('vantorel', 1);
      open.onsuccess = () => {
        const get = open.result.transaction('files').objectStore('files').get(rankingKey);
        get.onsuccess = () => resolve(get.result);
      };
    });
    const values = text.trim().split('\n');
    for (let i = 0; i < 10; ++i) values[i] = String(lines[i]);
    const low = values.join('\n') + '\n';
    await new Promise((resolve) => {
      const open = indexedDB.open('vantorel', 1);
      open.onsuccess = () => {
        const tx = open.result.transaction('files', 'readwrite');
        tx.objectStore('files').put(low, rankingKey);
        // The tabs go on while the other one has the focus.
        tx.objectStore('files').put('pause-on-focus-loss = no\n', settingsKey);
        tx.oncomplete = resolve;
      };
    });
    return low;
  }, RankingKey, SettingsKey);
  check(lowRanking.split('\n').length >= 90, 'the stored ranking was replaced by a low one');
  await seed.close();

  // Two windows of the page: headless Chromium stops a tab behind another.
  const tabs = [await open(context, null, 'window'), await open(context, null, 'window')];
  for (const tab of tabs) {
    check(await probe(tab, Ranking + 9) === -2, 'a tab starts with the stored ranking');
  }
  for (const tab of tabs) {
    await tab.keyboard.press('KeyZ');
    await sleep(200);
    await tab.keyboard.press('KeyZ');
    await waitProbe(tab, State, (s) => s === Play, 3000);
  }
  // Straight at the enemies, in both at once: the ships are lost within a
  // minute.  The keys are pressed again now and then, as a held key repeats.
  const rankedIn = await Promise.all(tabs.map(async (tab) => {
    const until = Date.now() + 150000;
    let place = 0;
    while (place === 0 && Date.now() < until) {
      await tab.keyboard.down('ArrowUp');
      await tab.keyboard.down('ArrowLeft');
      await sleep(400);
      place = await probe(tab, RankedAt);
    }
    await tab.keyboard.up('ArrowLeft');
    await tab.keyboard.up('ArrowUp');
    return place;
  }));
  check(rankedIn.every((p) => p > 0), `both games ranked in (places ${rankedIn.join(', ')})`);
  // A new press of Z leaves the game over; the replay is kept then.
  const over = await Promise.all(tabs.map(async (tab) => {
    await sleep(1500);
    await tab.keyboard.press('KeyZ');
    return waitProbe(tab, State, (s) => s === Title, 5000);
  }));
  check(over.every((s) => s === Title), 'both games ended and went back to the title');
  await sleep(500);
  const stored = (await storedRanking(tabs[0])).trim().split('\n').slice(0, 10).map(Number);
  check(stored.filter((v) => v === 0).length === 2,
        `two tabs ranking in at once keep both entries (stored scores ${stored.join(' ')})`);

  const replay = await tabs[0].evaluate(() => Module.vantorelPage.latestReplay());
  check(replay && /^# vantorel replay/.test(replay.text), 'the page has a replay to download');
  if (replay) fs.writeFileSync(path.join(outDir, 'downloaded.replay'), replay.text);

  await tabs[1].close();
  await tabs[0].reload({ waitUntil: 'load' });
  await tabs[0].waitForFunction(() => Module.vantorelFirstPicture && Module._vantorel_probe, { timeout: 20000 });
  await waitProbe(tabs[0], Frame, (f) => f > 5, 5000);
  const shown = [];
  for (let i = 0; i < 10; ++i) shown.push(await probe(tabs[0], Ranking + i));
  check(shown.filter((v) => v === 0).length === 2, `the ranking survives a reload (${shown.join(' ')})`);
  await context.close();
}

// A pad in the Gamepad API's standard mapping: A (the shoot button) picks
// GAMESTART and the weapon, the left stick moves the ship.  The pad is the
// page's stand-in for navigator.getGamepads.
async function gamepad(browser) {
  const context = await browser.createBrowserContext();
  const page = await open(context, () => {
    const pad = { id: 'test pad', index: 0, connected: true, mapping: 'standard', timestamp: 0,
                  axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })) };
    window.testPad = pad;
    navigator.getGamepads = () => [pad];
  });
  await waitProbe(page, Frame, (f) => f > 20, 5000);
  const press = async (button) => {
    await page.evaluate((b) => { testPad.buttons[b] = { pressed: true, value: 1 }; testPad.timestamp++; }, button);
    await sleep(100);
    await page.evaluate((b) => { testPad.buttons[b] = { pressed: false, value: 0 }; testPad.timestamp++; }, button);
    await sleep(300);
  };
  await press(0);
  check(await waitProbe(page, State, (s) => s === WeaponSelect, 3000) === WeaponSelect, 'the pad\'s A picks GAMESTART');
  await press(0);
  check(await waitProbe(page, State, (s) => s === Play, 3000) === Play, 'the pad\'s A starts the game');
  await sleep(300);
  const x0 = await probe(page, ShipX);
  await page.evaluate(() => { testPad.axes[0] = -1; testPad.timestamp++; });
  await sleep(500);
  await page.evaluate(() => { testPad.axes[0] = 0; testPad.timestamp++; });
  const x1 = await probe(page, ShipX);
  check(x1 < x0, `the pad's stick moves the ship (x ${x0} -> ${x1})`);
  await press(9);
  check(await waitProbe(page, Paused, (p) => p === 1, 2000) === 1 && await probe(page, MenuOpen) === 1,
        'the pad\'s Start pauses, with the menu');
  // In the pause no poll runs: the pad is still read for the menu.
  await press(13);
  await press(0);  // OPTIONS
  await press(1);  // back to the first page
  await press(1);  // resume
  check(await waitProbe(page, Paused, (p) => p === 0, 2000) === 0, 'the pad\'s d-pad, A and B work the menu');
  await press(9);
  await press(9);
  check(await waitProbe(page, Paused, (p) => p === 0, 2000) === 0 && await probe(page, MenuOpen) === 0,
        'the pad\'s Start resumes from the menu');
  await context.close();
}

// A desktop replay opened in the page plays its own game: the title, its
// GAMESTART, its play with the ship held left, and its Esc; then the page
// starts again with the player's own game.
async function watchReplay(browser) {
  const context = await browser.createBrowserContext();
  const page = await open(context);
  await waitProbe(page, Frame, (f) => f > 10, 5000);
  const text = fs.readFileSync(desktopReplay, 'utf8');
  check(await page.evaluate((t) => Module.vantorelPage.watch(t), text), 'the page takes the desktop replay');
  check(await waitProbe(page, State, (s) => s === Play, 5000) === Play, 'the replay starts its game by itself');
  await sleep(2000);
  check(await probe(page, ShipX) < 100, 'the replay\'s ship went left');
  await page.screenshot({ path: path.join(outDir, 'watching.png') });
  await page.waitForFunction(() => /replay is over/.test(document.getElementById('notice').textContent),
                             { timeout: 30000 }).catch(() => {});
  const notice = await page.$eval('#notice', (e) => e.textContent);
  check(/replay is over/.test(notice), `the watching ends with the replay ("${notice}")`);
  await page.waitForNavigation({ timeout: 10000 }).catch(() => {});
  await page.waitForFunction(() => Module.vantorelFirstPicture && Module._vantorel_probe, { timeout: 20000 });
  check(await waitProbe(page, State, (s) => s === Title, 5000) === Title, 'the page starts again on the title');
  await context.close();
}

// A damaged stored ranking is set aside (kept in storage under the name the
// game gave it) and told on the page; the game plays with the defaults.
async function damagedRanking(browser) {
  const context = await browser.createBrowserContext();
  const page = await open(context);
  await page.evaluate((key) => new Promise((resolve) => {
    const open = indexedDB.open('vantorel', 1);
    open.onsuccess = () => {
      const tx = open.result.transaction('files', 'readwrite');
      tx.objectStore('files').put('10000\nnot a score\n', key);
      tx.oncomplete = resolve;
    };
  }), RankingKey);
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => Module.vantorelFirstPicture && Module._vantorel_probe, { timeout: 20000 });
  await waitProbe(page, Frame, (f) => f > 10, 5000);
  const notice = await page.$eval('#notice', (e) => (e.hidden ? '' : e.textContent));
  check(/ranking/.test(notice), `a damaged stored ranking is told on the page ("${notice}")`);
  check(await probe(page, Ranking) === 10000 && await probe(page, Ranking + 9) === 1000,
        'the game goes on with the default ranking');
  await sleep(500);
  const keys = await page.evaluate(() => new Promise((resolve) => {
    const open = indexedDB.open('vantorel', 1);
    open.onsuccess = () => {
      const all = open.result.transaction('files').objectStore('files').getAllKeys();
      all.onsuccess = () => resolve(all.result.map(String));
    };
  }));
  check(keys.some((k) => /ranking\.txt\.broken/.test(k)), `the damaged ranking is kept aside (${keys.join(', ')})`);
  await context.close();
}

(async () => {
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--autoplay-policy=no-user-gesture-required',
           // Background tabs keep their frames (the two-tab game).
           '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
           '--disable-backgrounding-occluded-windows'],
  });
  try {
    const only = process.env.VANTOREL_WEB_CASES;
    const cases = { titleAndPlay: () => titleAndPlay(browser.defaultBrowserContext()),
                    gamepad: () => gamepad(browser), watchReplay: () => watchReplay(browser),
                    hostMenu: () => hostMenu(browser), menuWatchesStoredReplay: () => menuWatchesStoredReplay(browser),
                    storageRefused: () => storageRefused(browser), damagedRanking: () => damagedRanking(browser),
                    twoTabsRankIn: () => twoTabsRankIn(browser) };
    for (const [name, run] of Object.entries(cases)) {
      if (only && !only.split(',').includes(name)) continue;
      try { await run(); } catch (e) { check(false, name + ': ' + e.message); }
    }
  } finally {
    await browser.close();
  }
  console.log(failures.length ? `${failures.length} failed` : 'PASS');
  process.exit(failures.length ? 1 : 0);
})();
