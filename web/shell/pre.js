// Runs in the page before the game's program starts: the player's data from
// IndexedDB, the assets folder, the device's language, the window's size, and
// the copy of the data folder back to IndexedDB after each save.
(function () {
  // The threaded build's workers run this program too: the page is not theirs.
  if (typeof document === 'undefined') return;
  var LANGUAGES = ['en', 'es', 'de', 'fr', 'it', 'ja', 'ko', 'pl', 'pt', 'ru', 'tr', 'th', 'ar', 'zh', 'vi'];
  var DATA_DIR = '/vandelorp';

  Module.canvas = document.getElementById('canvas');
  Module.vandelorpStartedAt = performance.now();

  // The page's language: the first of the browser's languages the game has.
  var pageLanguage = '';
  var wanted = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ''];
  for (var i = 0; i < wanted.length && !pageLanguage; ++i) {
    var code = String(wanted[i]).toLowerCase().split('-')[0];
    if (LANGUAGES.indexOf(code) >= 0) pageLanguage = code;
  }
  if (pageLanguage) document.documentElement.lang = pageLanguage;

  // The game's command line: its data folder, the window's size, and any
  // options given after '#' in the address (e.g. #--seed=7&--autoplay=1).
  var width = Math.max(90, Math.round(window.innerWidth)), height = Math.max(160, Math.round(window.innerHeight));
  var args = ['--data-dir', DATA_DIR, '--window', width + 'x' + height];
  location.hash.replace(/^#/, '').split('&').forEach(function (part) {
    if (!part) return;
    var eq = part.indexOf('=');
    var name = decodeURIComponent(eq < 0 ? part : part.slice(0, eq));
    if (name.indexOf('--') !== 0) name = '--' + name;
    args.push(name);
    if (eq >= 0) args.push(decodeURIComponent(part.slice(eq + 1)));
  });
  Module.arguments = args;

  // The site's own settings (settings.json beside the page, e.g. its cloud
  // service's address), asked for at once, beside the program's download.
  // A site without one answers 404: the data folder's settings stay as they are.
  var siteSettings = fetch('settings.json', {cache: 'no-store'}).then(function (response) {
    return response.ok ? response.text() : null;
  }).catch(function () { return null; });

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    ENV.VANDELORP_ASSETS_DIR = '/assets';
    ENV.ICU_DATA = '/icu';
    if (pageLanguage) ENV.VANDELORP_DEVICE_LANGUAGE = pageLanguage;
    // The game starts once the page has painted its splash picture (a frame
    // after it was decoded): its start is one long task, which would keep the
    // page from painting anything before the game's own first frame.
    var picture = document.getElementById('splash-picture');
    if (picture && picture.decode) {
      addRunDependency('vandelorp-splash');
      var painted = function () {
        requestAnimationFrame(function () {
          requestAnimationFrame(function () { removeRunDependency('vandelorp-splash'); });
        });
      };
      picture.decode().then(painted, painted);
    }
    FS.mkdir(DATA_DIR);
    FS.mount(IDBFS, {}, DATA_DIR);
    addRunDependency('vandelorp-data');
    FS.syncfs(true, function (error) {
      // Without IndexedDB (a private window may refuse it) the game still
      // plays; its progress lasts as long as the page.
      if (error) console.warn('vandelorp: the saved data could not be read: ' + error);
      siteSettings.then(function (text) {
        if (text !== null) {
          try {
            JSON.parse(text);
            FS.writeFile(DATA_DIR + '/settings.json', text);
          } catch (e) {
            console.warn('vandelorp: the site\'s settings.json is not usable: ' + e);
          }
        }
        removeRunDependency('vandelorp-data');
      });
    });
  });

  // One copy at a time; requests during a copy are joined into one more.
  // IDBFS writes a copy in one IndexedDB transaction: all of it or none.
  var isCommitting = false, isCommitWanted = false;
  Module.vandelorpCommits = 0;
  Module.vandelorpCommitStorage = function () {
    if (isCommitting) { isCommitWanted = true; return; }
    isCommitting = true;
    FS.syncfs(false, function (error) {
      isCommitting = false;
      if (error) console.warn('vandelorp: the save could not be stored: ' + error);
      else Module.vandelorpCommits++;
      if (isCommitWanted) { isCommitWanted = false; Module.vandelorpCommitStorage(); }
    });
  };
  Module.vandelorpIsCommitting = function () { return isCommitting || isCommitWanted; };

  // The game's files are read by the game itself: the browser need not
  // decode the packaged pictures and sounds before the start.
  Module.noImageDecoding = true;
  Module.noAudioDecoding = true;

  Module.onRuntimeInitialized = function () { Module.vandelorpRuntimeAt = performance.now(); };
  // The game has drawn its own splash: the page's picture and status go.
  Module.vandelorpRemovePageSplash = function () {
    ['splash', 'status'].forEach(function (id) {
      var element = document.getElementById(id);
      if (element) element.remove();
    });
  };
  Module.setStatus = function (text) {
    var status = document.getElementById('status'), picture = document.getElementById('splash-picture');
    // Only once the splash picture is there: it is to be the page's first content.
    if (!status || !text || (picture && !picture.complete) || /^Running/.test(text)) return;
    // The download's progress in the player's terms, not as byte counts.
    var progress = /^Downloading data\.\.\. \((\d+)\/(\d+)\)/.exec(text);
    if (progress) text = Number(progress[2]) > 0 ? Math.floor(100 * progress[1] / progress[2]) + ' %' : '';
    status.textContent = text;
  };
  Module.print = function (text) { console.log(text); };
  Module.printErr = function (text) { console.warn(text); };
})();
