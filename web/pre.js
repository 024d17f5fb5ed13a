// Runs inside the page's module before the game starts.

// The data folder lives in IndexedDB. It is read back before main(), so the
// game finds its settings and the game in progress as it left them.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/vantorel');
  FS.mount(IDBFS, {}, '/vantorel');
  addRunDependency('vantorel-data');
  FS.syncfs(true, function (err) {
    if (err) console.error('vantorel: the saved data could not be read from IndexedDB: ' + err);
    removeRunDependency('vantorel-data');
  });
});

// Each file the game replaces is copied to IndexedDB in the background, in
// one transaction, so the stored copy is the old or the new one, never a mix.
// A save made while a copy is running starts one more copy after it.
Module.vantorelSaves = { running: false, again: false, stored: 0, failed: 0 };
Module.vantorelPersist = function () {
  var s = Module.vantorelSaves;
  if (s.running) { s.again = true; return; }
  s.running = true;
  FS.syncfs(false, function (err) {
    s.running = false;
    if (err) { s.failed++; console.error('vantorel: saving to IndexedDB failed: ' + err); } else s.stored++;
    if (s.again) { s.again = false; Module.vantorelPersist(); }
  });
};

// Browsers start sound and (on some phones) motion sensors only from a
// touch: the first one turns both on.
(function () {
  var events = ['touchend', 'mouseup', 'keydown'];
  function firstTouch() {
    events.forEach(function (e) { window.removeEventListener(e, firstTouch, true); });
    var audio = Module.SDL2 && Module.SDL2.audioContext;
    if (audio && audio.state === 'suspended') audio.resume();
    if (typeof DeviceMotionEvent !== 'undefined' && typeof DeviceMotionEvent.requestPermission === 'function') {
      DeviceMotionEvent.requestPermission().then(function (answer) {
        if (answer !== 'granted') console.log('vantorel: motion sensors refused; shaking is off');
      }).catch(function (e) { console.log('vantorel: motion sensors unavailable: ' + e); });
    }
  }
  events.forEach(function (e) { window.addEventListener(e, firstTouch, true); });
})();

Module.postRun = Module.postRun || [];
Module.postRun.push(function () {
  Module.setStatus('');
  Module.vantorelStarted = true;  // the game's exports may be called from here on
});
