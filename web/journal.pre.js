// The data dir's last changes, kept in localStorage when the page is hidden, frozen or goes. Writing the data dir
// to IndexedDB takes several turns of the event loop, and a page that is reloaded or closed is gone before they
// come: whatever changed since the last finished write would be lost. localStorage is written at once, so the
// files changed since then are copied there too, and laid over the data dir the next time the page loads.
// A write to IndexedDB that started after a copy and finished makes the copy needless; it is dropped then.
//
// A store's file and its write-ahead log are one thing: copied together or not at all, never one laid over the
// other's older self. Each write to IndexedDB is stamped (the data dir's .page-write: a count, and the page that
// wrote), and a copy names the write its files follow; a copy is laid only over that write or an older one, so
// that a copy another tab left, or one older than what was saved since, never rolls back newer data.
var squishJournal = {
  key: 'squish-data-dir-journal',
  // localStorage holds a few megabytes an origin: the copy takes the smallest stores first, up to this much
  // (screenshots, the big ones, are downloaded as well).
  budgetBytes: 1024 * 1024,
  stampFile: '.page-write',
  // This page, among the tabs that share the origin's storage.
  page: Date.now().toString(36) + '-' + Math.random().toString(36).slice(2),
  // The write to IndexedDB the data dir follows: the one loaded, or the last this page started.
  stamp: { count: 0, page: '' },
  // Bumped at every copy; a write to IndexedDB that started at or after a copy covers it.
  copies: 0,
  // The page whose copy is in localStorage for this page to drop once written: its own, or the one it restored.
  droppable: null,
  // When the last write to IndexedDB that finished started (ms since the epoch): files changed since are dirty.
  syncedSince: 0,

  // The data dir's files by what belongs together: a store's file with its log (SQLite's shared-memory index is
  // rebuilt from the log whenever the store opens, so it is never kept). Each group: { paths, size, dirty }.
  fileGroups: function (dir) {
    var groups = {};
    var walk = function (folder) {
      FS.readdir(folder).forEach(function (name) {
        if (name === '.' || name === '..' || /-shm$/.test(name)) return;
        var path = folder + '/' + name;
        if (path === dir + '/' + squishJournal.stampFile) return;
        var stat = FS.stat(path);
        if (FS.isDir(stat.mode)) return walk(path);
        var key = path.replace(/-(wal|journal)$/, '');
        var group = groups[key] || (groups[key] = { paths: [], size: 0, dirty: false });
        group.paths.push(path);
        group.size += stat.size;
        group.dirty = group.dirty || stat.mtime.getTime() >= squishJournal.syncedSince;
      });
    };
    walk(dir);
    return Object.keys(groups).map(function (key) { return groups[key]; });
  },

  toBase64: function (bytes) {
    var text = '';
    for (var at = 0; at < bytes.length; at += 0x8000)
      text += String.fromCharCode.apply(null, bytes.subarray(at, at + 0x8000));
    return btoa(text);
  },

  fromBase64: function (text) {
    var binary = atob(text);
    var bytes = new Uint8Array(binary.length);
    for (var i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  },

  // Copies the groups of the data dir changed since the last finished write, as they are now.
  write: function (dir) {
    if (!Module['dataDirLoaded']) return;
    var files = {};
    var used = 0;
    var left = [];
    var dirty = squishJournal.fileGroups(dir).filter(function (group) { return group.dirty; });
    dirty.sort(function (a, b) { return a.size - b.size; }).forEach(function (group) {
      if (used + group.size > squishJournal.budgetBytes) {
        left.push.apply(left, group.paths);
        return;
      }
      used += group.size;
      group.paths.forEach(function (path) { files[path] = squishJournal.toBase64(FS.readFile(path)); });
    });
    if (left.length) Module['notice'](left.join(', ') + ' left out of the quick copy; saved only if the page stays long enough');
    // The page first, so that a page can tell its own copy from another tab's without reading it all.
    var copy = { page: squishJournal.page, follows: squishJournal.stamp, files: files };
    try {
      localStorage.setItem(squishJournal.key, JSON.stringify(copy));
      squishJournal.copies += 1;
      squishJournal.droppable = squishJournal.page;
    } catch (error) {
      Module['notice']('The quick copy of the saved data could not be kept (' + error + ')');
    }
  },

  readStamp: function (dir) {
    try {
      var stamp = JSON.parse(FS.readFile(dir + '/' + squishJournal.stampFile, { encoding: 'utf8' }));
      if (typeof stamp.count === 'number' && typeof stamp.page === 'string') return stamp;
    } catch (error) {
      // No write stamped yet: the data dir of a first visit, or of a page from before the stamps.
    }
    return { count: 0, page: '' };
  },

  // Whether data that follows write `follows` may be laid over a data dir at write `loaded`: not when the data
  // dir holds a later write, or another page's write of the same count (a tab that wrote meanwhile).
  follows: function (loaded, follows) {
    return loaded.count < follows.count || (loaded.count === follows.count && loaded.page === follows.page);
  },

  readCopy: function () {
    var text = null;
    try {
      text = localStorage.getItem(squishJournal.key);
    } catch (error) {
      Module['notice']('The quick copy of the saved data could not be read (' + error + ')');
    }
    if (!text) return null;
    try {
      var copy = JSON.parse(text);
      var stamp = copy.follows;
      if (!stamp || typeof stamp.count !== 'number' || typeof stamp.page !== 'string' || typeof copy.files !== 'object')
        throw new Error('not a quick copy');
      for (var path in copy.files) copy.files[path] = squishJournal.fromBase64(copy.files[path]);
      return copy;
    } catch (error) {
      Module['notice']('The quick copy of the saved data is damaged and is not used (' + error + ')');
      return null;
    }
  },

  // Lays a copy left by an earlier page over the data dir just loaded, unless what was loaded is newer. The files
  // it writes are dirty again, so the next write to IndexedDB takes them in. Only files inside the data dir are
  // taken from it.
  restore: function (dir) {
    squishJournal.stamp = squishJournal.readStamp(dir);
    var copy = squishJournal.readCopy();
    if (!copy) return;
    if (!squishJournal.follows(squishJournal.stamp, copy.follows)) {
      out('squish: a quick copy older than the saved data is not used');
      localStorage.removeItem(squishJournal.key);
      return;
    }
    for (var path in copy.files) {
      if (path.indexOf(dir + '/') !== 0 || path.split('/').indexOf('..') >= 0) {
        Module['notice'](path + ' in the quick copy of the saved data is outside it and is not used');
        continue;
      }
      try {
        FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
        FS.writeFile(path, copy.files[path]);
      } catch (error) {
        Module['notice'](path + ' could not be taken from the quick copy of the saved data (' + error + ')');
      }
    }
    if (copy.follows.count > squishJournal.stamp.count) squishJournal.stamp = copy.follows;
    squishJournal.copies += 1;
    squishJournal.droppable = copy.page;
  },

  // Where a write to IndexedDB starts: stamps it, and returns what its success is to be told.
  startSync: function (dir) {
    var sync = { startedAt: Date.now(), copies: squishJournal.copies };
    squishJournal.stamp = { count: squishJournal.stamp.count + 1, page: squishJournal.page };
    FS.writeFile(dir + '/' + squishJournal.stampFile, JSON.stringify(squishJournal.stamp));
    return sync;
  },

  synced: function (sync) {
    squishJournal.syncedSince = sync.startedAt;
    // A browser that keeps no localStorage made no copy to drop; nor is another tab's copy this page's to drop.
    if (sync.copies !== squishJournal.copies || squishJournal.copies === 0) return;
    try {
      var text = localStorage.getItem(squishJournal.key);
      if (text && text.indexOf('{"page":' + JSON.stringify(squishJournal.droppable) + ',') === 0)
        localStorage.removeItem(squishJournal.key);
    } catch (error) {
      // Nothing kept there, nothing to drop.
    }
  },
};
