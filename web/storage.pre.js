// The data dir (preferences, progress, the services' files) lives in the browser's IndexedDB through IDBFS,
// so that it lasts across reloads and browser restarts. It is loaded before the program starts, which then
// finds its store where it always looks: the default data dir, $HOME/.local/share/squish, HOME being
// /home/web_user in the browser. storage.lib.js writes it back; the quick copy of the last changes that an
// earlier page kept (journal.pre.js) is laid over it once loaded.
Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  var dataDir = '/home/web_user/.local/share/squish';
  Module['dataDir'] = dataDir;
  FS.mkdirTree(dataDir);
  var inMemory = function (why) {
    // Nothing is written back after a failed load, so that a store the browser couldn't hand over this time is
    // not replaced by this run's fresh one.
    Module['dataDirLoaded'] = false;
    Module['notice']('Progress won\'t be kept: ' + why + '.');
  };
  // A privacy setting or an embedded web view may give the page no IndexedDB, or one that throws as it is
  // opened: the toy runs from memory then.
  if (!squishStorageAvailable()) {
    inMemory('this browser keeps no data for the page');
    return;
  }
  FS.mount(IDBFS, {}, dataDir);
  addRunDependency('squish-data-dir');
  squishJournal.syncedSince = Date.now();
  FS.syncfs(true, function (error) {
    if (error) inMemory('the saved data could not be read (' + error + ')');
    else {
      Module['dataDirLoaded'] = true;
      squishJournal.restore(dataDir);
    }
    removeRunDependency('squish-data-dir');
  });
  // Asked once: without it the browser may clear the store when it runs short of space.
  if (navigator.storage && navigator.storage.persist) {
    navigator.storage.persist().then(function (granted) {
      Module['storagePersisted'] = granted;
      if (!granted) out('squish: the browser keeps the saved data as long as it has room (persistent storage not granted)');
    });
  }
});

// Whether IndexedDB is there to be used (reading it may throw where a browser forbids storage).
function squishStorageAvailable() {
  try {
    return typeof indexedDB === 'object' && indexedDB !== null && typeof indexedDB.open === 'function';
  } catch (error) {
    return false;
  }
}
