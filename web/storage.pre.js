// The data dir (preferences, progress, the services' files) lives in the browser's IndexedDB through IDBFS,
// so that it lasts across reloads and browser restarts. It is loaded before the program starts, which then
// finds its store where it always looks: the default data dir, $HOME/.local/share/squish, HOME being
// /home/web_user in the browser. storage.lib.js writes it back; the quick copy of the last changes that an
// earlier page kept (journal.pre.js) is laid over it once loaded.
Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  var dataDir = '/home/web_user/.local/share/squish';
  Module['dataDir'] = dataDir;
  FS.mkdirTree(dataDir);
  FS.mount(IDBFS, {}, dataDir);
  addRunDependency('squish-data-dir');
  squishJournal.syncedSince = Date.now();
  FS.syncfs(true, function (error) {
    // Nothing is written back after a failed load, so that a store the browser couldn't hand over this time is
    // not replaced by this run's fresh one.
    Module['dataDirLoaded'] = !error;
    if (!error) squishJournal.restore(dataDir);
    if (error) err('squish: the saved data could not be loaded from the browser\'s storage (' + error + '); this run starts afresh and saves nothing');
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
