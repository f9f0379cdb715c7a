'use strict';
// The server scripts/web.sh runs, on a port the system picks, noting every file it hands out and the bytes it
// sent for it (for the download budget). Nothing is cached, so every load measures a download.
const { serve: serveSite } = require('../../scripts/serve-web');

async function serve(folder) {
  // The page's file, and the file sent for it (itself, or its compressed sibling).
  const served = new Map();
  const site = await serveSite(folder, { cacheControl: 'no-store', onServed: (file, sent) => served.set(file, sent) });
  return { ...site, served };
}

module.exports = { serve };
