// Where the program hands things to the browser: web addresses and files to download.
mergeInto(LibraryManager.library, {
  // noopener: the new tab gets no handle on this page.
  squish_open_in_new_tab: function (url) {
    window.open(UTF8ToString(url), '_blank', 'noopener');
  },

  // The file, read from the program's file system, offered as a download under its own name.
  squish_download_file__deps: ['$FS'],
  squish_download_file: function (path, name) {
    var bytes;
    try {
      bytes = FS.readFile(UTF8ToString(path));
    } catch (error) {
      Module['notice'](UTF8ToString(path) + ' could not be read for download (' + error + ')');
      return;
    }
    var address = URL.createObjectURL(new Blob([bytes], { type: 'image/png' }));
    var link = document.createElement('a');
    link.href = address;
    link.download = UTF8ToString(name);
    document.body.appendChild(link);
    link.click();
    link.remove();
    // Let go once the download has surely taken the bytes; revoking at once may cancel it in some browsers.
    setTimeout(function () { URL.revokeObjectURL(address); }, 60000);
  },
});
