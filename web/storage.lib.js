// Writing the data dir out to the browser's storage (IDBFS over IndexedDB; see storage.pre.js).
mergeInto(LibraryManager.library, {
  $squishStorage: {
    syncing: false,
    again: false,
    pageHide: null,
    // One write at a time, and one more after it for whatever changed meanwhile: a burst of saves costs two.
    sync: function () {
      if (!Module['dataDirLoaded']) return;
      if (squishStorage.syncing) {
        squishStorage.again = true;
        return;
      }
      squishStorage.syncing = true;
      var started = squishJournal.startSync(Module['dataDir']);
      FS.syncfs(false, function (error) {
        squishStorage.syncing = false;
        if (!error) squishJournal.synced(started);
        if (error) Module['notice']('Progress could not be saved in the browser (' + error + ')');
        if (squishStorage.again) {
          squishStorage.again = false;
          squishStorage.sync();
        }
      });
    },
  },

  squish_storage_sync__deps: ['$squishStorage', '$FS'],
  squish_storage_sync: function () {
    squishStorage.sync();
  },

  // Calls callback(userData) when the page is hidden (visibilitychange), frozen to save the phone's power (freeze:
  // it may be thrown away without another event) or goes (pagehide), then writes the data
  // dir out: at once to the quick copy (journal.pre.js), which a page that goes now keeps, and to IndexedDB.
  // The callback runs here, whichever of the page's listeners the browser calls first, so that the copy holds
  // what it saves. A null callback stops watching.
  squish_storage_on_page_hide__deps: ['$squishStorage', '$getWasmTableEntry'],
  squish_storage_on_page_hide: function (callback, userData) {
    if (squishStorage.pageHide) {
      window.removeEventListener('pagehide', squishStorage.pageHide);
      document.removeEventListener('freeze', squishStorage.pageHide);
      document.removeEventListener('visibilitychange', squishStorage.hidden);
      squishStorage.pageHide = null;
    }
    if (!callback) return;
    var leave = {{{ makeDynCall('vi', 'callback') }}};
    squishStorage.pageHide = function () {
      leave(userData);
      squishJournal.write(Module['dataDir']);
      squishStorage.sync();
    };
    squishStorage.hidden = function () {
      if (document.visibilityState === 'hidden') squishStorage.pageHide();
    };
    window.addEventListener('pagehide', squishStorage.pageHide);
    document.addEventListener('freeze', squishStorage.pageHide);
    document.addEventListener('visibilitychange', squishStorage.hidden);
  },
});
