// Runs inside the game's module before main: the page's address turns into command-line
// options (?fresh&seed=3 -> --fresh --seed 3), and the store folder is loaded from IndexedDB.
(function() {
  var args = [];
  new URLSearchParams(location.search).forEach(function(value, key) {
    args.push('--' + key);
    if (value !== '') args.push(value);
  });
  Module['arguments'] = args;
  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function() {
    FS.mkdir('/store');
    FS.mount(IDBFS, {}, '/store');
    addRunDependency('classact-store');
    FS.syncfs(true, function(err) {
      if (err) console.error('Loading the saved progress failed: ' + err);
      removeRunDependency('classact-store');
    });
  });
})();
