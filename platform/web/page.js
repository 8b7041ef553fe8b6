// The page's side of the web back end (joined to vantorel.js by the build):
// the canvases, the effects through WebAudio, the tune through an audio
// element, full screen and the page's notices.  The C++ back end calls
// these through Module.vantorelPage; nothing here decides anything about
// the game.
Module.vantorelPage = (function () {
  'use strict';
  const stage = document.getElementById('stage');
  const view = document.getElementById('picture');
  const viewContext = view.getContext('2d', { alpha: false });
  // The game's own 640 x 480 picture, and the whole-factor step of "sharp".
  const picture = document.createElement('canvas');
  picture.width = 640;
  picture.height = 480;
  const pictureContext = picture.getContext('2d', { alpha: false });
  const prescaled = document.createElement('canvas');
  const prescaledContext = prescaled.getContext('2d', { alpha: false });
  let imageData = null;

  function outputSize() {
    const ratio = window.devicePixelRatio || 1;
    return [Math.max(1, Math.round(stage.clientWidth * ratio)),
            Math.max(1, Math.round(stage.clientHeight * ratio))];
  }

  // The audio is held by the browser until the player's first gesture.
  let audio = null, effectsGain = null, effectsLevel = null;
  let tune = null, tuneWanted = false;
  const waves = [];
  const sources = [];
  function wakeAudio() {
    if (audio && audio.state === 'suspended' && !audioPaused) audio.resume();
    if (tune && tuneWanted && tune.paused && !tunePaused) tune.play().catch(() => {});
  }
  window.addEventListener('keydown', wakeAudio, true);
  window.addEventListener('pointerdown', wakeAudio, true);
  let audioPaused = false, tunePaused = false;


  // The player's files in IndexedDB, one entry per file by its path in the
  // page's file system.  `known` holds what this tab last read or wrote of
  // each, so that only changed files are written and only files this tab
  // knew (and then removed, as the replay store prunes) are deleted: another
  // tab's new replays stay.
  const Database = 'vantorel', Files = 'files', RankingName = '/ranking.txt';
  const storage = { db: null, root: '/player', known: new Map(), told: false };
  function storageRefused(why) {
    storage.db = null;
    if (storage.told) return;
    storage.told = true;
    // The same on the game's picture, as the desktop's line for a folder it cannot write.
    if (Module._vantorel_storage_refused) Module._vantorel_storage_refused();
    notice('vantorel: this browser does not keep the game\'s files (' + (why || 'storage refused') +
           '); the game plays on, and its scores and replays are not saved');
  }
  function reason(e) { return e && (e.message || e.name) ? (e.message || e.name) : String(e); }
  function folderFiles(dir, out) {
    let names = [];
    try { names = FS.readdir(dir); } catch (e) { return out; }
    for (const name of names) {
      if (name === '.' || name === '..' || name.endsWith('.lock')) continue;
      const path = dir + '/' + name;
      const st = FS.lstat(path);
      if (FS.isLink(st.mode)) continue;  // the game's data, linked from the package
      if (FS.isDir(st.mode)) folderFiles(path, out);
      else if (FS.isFile(st.mode)) out.set(path, FS.readFile(path, { encoding: 'utf8' }));
    }
    return out;
  }
  // Writes what changed under the root into `store`; the ranking only when asked.
  function putChanged(store, withRanking) {
    const files = folderFiles(storage.root, new Map());
    // (No destructuring in for-of: emscripten's JavaScript optimizer loses it.)
    files.forEach((text, path) => {
      if (!withRanking && path.endsWith(RankingName)) return;
      if (storage.known.get(path) === text) return;
      store.put(text, path);
      storage.known.set(path, text);
    });
    for (const path of Array.from(storage.known.keys()))
      if (!files.has(path) && !path.endsWith(RankingName)) {
        store.delete(path);
        storage.known.delete(path);
      }
  }
  function writeTransaction() {
    if (!storage.db) return null;
    try {
      const tx = storage.db.transaction(Files, 'readwrite');
      tx.onerror = () => storageRefused(reason(tx.error));
      tx.onabort = () => storageRefused(reason(tx.error));
      return tx;
    } catch (e) {
      storageRefused(reason(e));
      return null;
    }
  }
  function restore(path, text) {
    if (typeof text !== 'string' || !path.startsWith(storage.root + '/')) return;
    FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
    FS.writeFile(path, text);
    storage.known.set(path, text);
  }
  window.addEventListener('pagehide', () => { if (Module.vantorelPage) Module.vantorelPage.storageSync(); });

  // One line at a time on the page's bar, the newest; all on the console.
  function notice(text) {
    const box = document.getElementById('notice');
    if (!box) return;
    box.textContent = text.replace(/^vantorel: /, '');
    box.hidden = false;
  }

  document.addEventListener('fullscreenchange', () => {
    if (Module._vantorel_full_screen_changed)
      Module._vantorel_full_screen_changed(document.fullscreenElement ? 1 : 0);
  });

  return {
    putRows(bytes, width, top, rows) {
      if (!imageData) imageData = pictureContext.createImageData(640, 480);
      imageData.data.set(bytes, top * width * 4);
      pictureContext.putImageData(imageData, 0, 0, 0, top, width, rows);
      Module.vantorelPictures = (Module.vantorelPictures || 0) + 1;
      if (!Module.vantorelFirstPicture) Module.vantorelFirstPicture = performance.now();
    },
    outputWidth() { return outputSize()[0]; },
    outputHeight() { return outputSize()[1]; },
    draw(x, y, w, h, linear, prescale) {
      const [outW, outH] = outputSize();
      // A canvas given a new size starts black: the bars stay as they are.
      if (view.width !== outW || view.height !== outH) {
        view.width = outW;
        view.height = outH;
      }
      let source = picture;
      if (prescale > 1) {
        if (prescaled.width !== 640 * prescale) {
          prescaled.width = 640 * prescale;
          prescaled.height = 480 * prescale;
        }
        prescaledContext.imageSmoothingEnabled = false;
        prescaledContext.drawImage(picture, 0, 0, prescaled.width, prescaled.height);
        source = prescaled;
      }
      // Linear as the desktop's window filters; Chromium's 'high' quality
      // cost the page's main thread twice as much.
      viewContext.imageSmoothingEnabled = !!linear;
      viewContext.imageSmoothingQuality = 'low';
      viewContext.drawImage(source, x, y, w, h);
    },
    setFullScreen(on) {
      if (on && !document.fullscreenElement && stage.requestFullscreen)
        stage.requestFullscreen().catch(() => {
          // Refused (no key press shortly before): the form's flag goes back.
          if (Module._vantorel_full_screen_changed) Module._vantorel_full_screen_changed(0);
        });
      else if (!on && document.fullscreenElement) document.exitFullscreen().catch(() => {});
    },

    audioOpen(gain) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return 0;
      audio = new Context();
      effectsGain = audio.createGain();
      effectsGain.gain.value = gain;
      effectsGain.connect(audio.destination);
      // What the effects sound like, for the page's tests.
      effectsLevel = audio.createAnalyser();
      effectsLevel.fftSize = 2048;
      effectsGain.connect(effectsLevel);
      return 1;
    },
    waveLoad(handle, buffer) {
      audio.decodeAudioData(buffer).then((decoded) => { waves[handle] = decoded; },
        () => console.error('vantorel: the browser cannot decode sound ' + handle + '; it stays silent'));
    },
    waveFree(handle) { waves[handle] = null; },
    channelStop(channel) {
      const s = sources[channel];
      if (s) {
        s.onended = null;
        try { s.stop(); } catch (e) { /* never started */ }
        sources[channel] = null;
      }
    },
    channelPlay(channel, handle) {
      this.channelStop(channel);
      const buffer = waves[handle];
      if (!buffer) return;  // still decoding: this start stays silent
      const s = audio.createBufferSource();
      s.buffer = buffer;
      s.connect(effectsGain);
      s.onended = () => { if (sources[channel] === s) sources[channel] = null; };
      s.start();
      sources[channel] = s;
      Module.vantorelSoundsStarted = (Module.vantorelSoundsStarted || 0) + 1;
    },
    // The menu's volumes (0..1): the effects' gain and the tune's element.
    setVolumes(effects, music) {
      if (effectsGain) effectsGain.gain.value = effects;
      if (tune) tune.volume = Math.min(1, Math.max(0, music));
      Module.vantorelVolumes = { effects, music };
    },
    audioPause(paused) {
      audioPaused = !!paused;
      if (!audio) return;
      if (paused) audio.suspend();
      else audio.resume();
    },

    tuneOpen(volume) {
      tune = new Audio(Module.locateFile ? Module.locateFile('vantorel-tune.ogg', '') : 'vantorel-tune.ogg');
      // Fetched once it may be heard (after the first key press), so that
      // it does not hold up the game's own files.
      tune.preload = 'none';
      tune.volume = volume;
      return 1;
    },
    tunePlay() {
      tuneWanted = true;
      tune.currentTime = 0;
      // Refused until the player's first key press; it starts then.
      if (!navigator.userActivation || navigator.userActivation.hasBeenActive) tune.play().catch(() => {});
      return 1;
    },
    // Playing until the MIDI file's length has been heard; while the
    // browser holds it back it reads as playing, so it is not restarted.
    tunePlaying(seconds) {
      if (!tuneWanted) return 0;
      if (tune.ended) return 0;
      if (seconds > 0 && tune.currentTime >= seconds) return 0;
      return 1;
    },
    tunePause(paused) {
      tunePaused = !!paused;
      if (!tune || !tuneWanted) return;
      if (paused) tune.pause();
      else tune.play().catch(() => {});
    },

    storageLoad(root) {
      storage.root = root;
      FS.mkdirTree(root);
      const start = () => Module._vantorel_start_game();
      let open;
      try {
        open = indexedDB.open(Database, 1);
      } catch (e) {
        storageRefused(reason(e));
        start();
        return;
      }
      open.onupgradeneeded = () => open.result.createObjectStore(Files);
      open.onerror = () => { storageRefused(reason(open.error)); start(); };
      open.onsuccess = () => {
        storage.db = open.result;
        let tx;
        try { tx = storage.db.transaction(Files, 'readonly'); } catch (e) {
          storageRefused(reason(e));
          start();
          return;
        }
        const store = tx.objectStore(Files);
        const keys = store.getAllKeys(), values = store.getAll();
        tx.oncomplete = () => {
          keys.result.forEach((path, i) => restore(String(path), values.result[i]));
          start();
        };
        tx.onerror = () => { storageRefused(reason(tx.error)); start(); };
      };
    },
    // The desktop's lock-and-merge: inside one read-write transaction (one
    // tab at a time) the stored ranking is put in place, the game merges
    // its entries into it and writes it, and that is stored.
    storageSaveRanking(path) {
      const tx = writeTransaction();
      if (!tx) { Module._vantorel_save_ranking_now(); return; }
      const store = tx.objectStore(Files);
      const get = store.get(path);
      get.onsuccess = () => {
        if (typeof get.result === 'string') FS.writeFile(path, get.result);
        Module._vantorel_save_ranking_now();
        putChanged(store, true);
      };
    },
    // The ranking only at start-up (in place of a damaged one the game set
    // aside): later, only the merge above writes it.
    storageSync(withRanking) {
      const tx = writeTransaction();
      if (tx) putChanged(tx.objectStore(Files), !!withRanking);
    },
    // The newest replay in the player's folder, as the desktop wrote it.
    latestReplay() {
      let best = null;
      folderFiles(storage.root, new Map()).forEach((text, path) => {
        if (!path.endsWith('.replay')) return;
        const time = FS.stat(path).mtime.getTime();
        if (!best || time >= best.time) best = { name: path.substring(path.lastIndexOf('/') + 1), text, time };
      });
      return best;
    },

    notice,
    // A replay file from the player's machine, watched in place of the game.
    // It goes where the game's entry looks for it, outside the stored folder.
    watch(text) {
      FS.writeFile('/tmp/watched.replay', text);
      return Module._vantorel_watch_replay() === 1;
    },
    // The watching ended: the page starts again with the player's own game.
    watchingOver() {
      notice('vantorel: the replay is over; the game starts again');
      setTimeout(() => location.reload(), 1500);
    },
    // The sound as it is now: the effects' context and loudest sample of
    // the last 2048, the effects started, and where the tune is.
    soundState() {
      let peak = 0;
      if (effectsLevel) {
        const samples = new Float32Array(effectsLevel.fftSize);
        effectsLevel.getFloatTimeDomainData(samples);
        for (const v of samples) peak = Math.max(peak, Math.abs(v));
      }
      return { context: audio ? audio.state : 'none', peak, started: Module.vantorelSoundsStarted || 0,
               tuneTime: tune ? tune.currentTime : -1, tunePlaying: !!tune && !tune.paused,
               tuneVolume: tune ? tune.volume : -1, effectsGain: effectsGain ? effectsGain.gain.value : -1 };
    },
  };
})();
