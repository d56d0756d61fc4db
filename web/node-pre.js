// The game as a node program: the same code as the page's, so it plays the page's recordings
// to the same end, bit for bit (the score service runs it as it runs the native game). Its
// packed data lies beside it; the folder it runs in and those holding the files named on its
// command line are the machine's own, mounted at the same paths, and the rest (the scratch
// folders under /tmp) stays in memory. Placed before the program, so this is its Module.
var Module = {
  locateFile: (name) => require('path').join(__dirname, name),
  preRun: [() => {
    const path = require('path');
    const args = process.argv.slice(2);
    const dirs = [process.cwd()];
    for (let i = 0; i + 1 < args.length; i++) {
      if (['--replay', '--input', '--data-dir'].includes(args[i])) dirs.push(path.dirname(path.resolve(args[i + 1])));
    }
    const inside = (d, m) => d === m || d.startsWith(m === '/' ? m : m + '/');
    // The packed data's folders stay the program's own; a folder inside one already mounted
    // is reached through it.
    const packed = ['/data', '/assets', '/usr/share/fonts'];
    const mounted = [];
    for (const d of dirs.sort((a, b) => a.length - b.length)) {
      if (packed.some((p) => inside(p, d) || inside(d, p)) || mounted.some((m) => inside(d, m))) continue;
      FS.mkdirTree(d);
      FS.mount(NODEFS, { root: d }, d);
      mounted.push(d);
    }
    if (mounted.includes(process.cwd())) FS.chdir(process.cwd());
  }],
};
