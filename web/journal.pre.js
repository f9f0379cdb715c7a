// The data dir's last changes, kept in localStorage when the page is hidden or goes. Writing the data dir to
// IndexedDB takes several turns of the event loop, and a page that is reloaded or closed is gone before they
// come: whatever changed since the last finished write would be lost. localStorage is written at once, so the
// files changed since then are copied there too, and laid over the data dir the next time the page loads.
// A write to IndexedDB that started after a copy and finished makes the copy needless; it is dropped then.
var squishJournal = {
  key: 'squish-data-dir-journal',
  // localStorage holds a few megabytes an origin: the copy takes the smallest files first, up to this much
  // (screenshots, the big ones, are downloaded as well).
  budgetBytes: 1024 * 1024,
  // Bumped at every copy; a write to IndexedDB that started at or after a copy covers it.
  copies: 0,
  // When the last write to IndexedDB that finished started (ms since the epoch): files changed since are dirty.
  syncedSince: 0,

  dirtyFiles: function (dir) {
    var files = [];
    var walk = function (folder) {
      FS.readdir(folder).forEach(function (name) {
        if (name === '.' || name === '..') return;
        var path = folder + '/' + name;
        var stat = FS.stat(path);
        if (FS.isDir(stat.mode)) walk(path);
        // SQLite's shared-memory index is rebuilt from its log whenever the store opens.
        else if (stat.mtime.getTime() >= squishJournal.syncedSince && !/-shm$/.test(name))
          files.push({ path: path, size: stat.size });
      });
    };
    walk(dir);
    return files.sort(function (a, b) { return a.size - b.size; });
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

  // Copies the files of the data dir changed since the last finished write, as they are now.
  write: function (dir) {
    if (!Module['dataDirLoaded']) return;
    var entries = {};
    var used = 0;
    var left = [];
    squishJournal.dirtyFiles(dir).forEach(function (file) {
      if (used + file.size > squishJournal.budgetBytes) {
        left.push(file.path);
        return;
      }
      used += file.size;
      entries[file.path] = squishJournal.toBase64(FS.readFile(file.path));
    });
    if (left.length) err('squish: ' + left.join(', ') + ' left out of the quick copy; saved only if the page stays long enough');
    try {
      localStorage.setItem(squishJournal.key, JSON.stringify(entries));
      squishJournal.copies += 1;
    } catch (error) {
      err('squish: the quick copy of the data dir could not be kept (' + error + ')');
    }
  },

  // Lays a copy left by an earlier page over the data dir just loaded. The files it writes are dirty again, so
  // the next write to IndexedDB takes them in. Only files inside the data dir are taken from it.
  restore: function (dir) {
    var text = null;
    try {
      text = localStorage.getItem(squishJournal.key);
    } catch (error) {
      err('squish: the quick copy of the data dir could not be read (' + error + ')');
    }
    if (!text) return;
    var entries;
    try {
      entries = JSON.parse(text);
      for (var path in entries) entries[path] = squishJournal.fromBase64(entries[path]);
    } catch (error) {
      err('squish: the quick copy of the data dir is damaged and is not used (' + error + ')');
      return;
    }
    for (var path in entries) {
      if (path.indexOf(dir + '/') !== 0 || path.split('/').indexOf('..') >= 0) {
        err('squish: ' + path + ' in the quick copy of the data dir is outside it and is not used');
        continue;
      }
      try {
        FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
        FS.writeFile(path, entries[path]);
      } catch (error) {
        err('squish: ' + path + ' could not be taken from the quick copy of the data dir (' + error + ')');
      }
    }
    squishJournal.copies += 1;
  },

  // Where a write to IndexedDB starts: returns what its success is to be told.
  startSync: function () {
    return { startedAt: Date.now(), copies: squishJournal.copies };
  },

  synced: function (sync) {
    squishJournal.syncedSince = sync.startedAt;
    // A browser that keeps no localStorage made no copy to drop.
    if (sync.copies !== squishJournal.copies || squishJournal.copies === 0) return;
    localStorage.removeItem(squishJournal.key);
  },
};
