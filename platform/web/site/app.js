// Mindmirror in the browser: picks the device screen that fits the page,
// shows it crisp on the canvas, hands pointer, key and page events to the
// program, and lets only one tab of the origin run it.
"use strict";

(() => {
  // The device screens the program supports, by the viewport's shape.
  const SIZES = {
    portrait: [[240, 320], [240, 400], [480, 640], [480, 800]],
    landscape: [[320, 240], [400, 240], [640, 480], [800, 480]],
    square: [[240, 240], [320, 320], [480, 480]],
  };
  // The program's event codes (shell/web_main.cpp) and virtual keys.
  const EVENT = { penDown: 0, penUp: 1, keyDown: 2, keyUp: 3, character: 4, resize: 5, activate: 6, deactivate: 7 };
  const KEYS = { ArrowUp: 0x26, ArrowDown: 0x28, Backspace: 0x08, Enter: 0x0d, Escape: 0x1b };
  const SPACE = 0x20;
  const LOCK = "mindmirror";

  // The page's own text in the language spoken (see "The language"); N_
  // marks one that is translated where it is shown.
  let words = {};  // the page's words in that language, by their English
  function _(english) {
    return words[english] ?? english;
  }
  function N_(english) {
    return english;
  }
  // "%s" takes the next argument, "%N$s" the Nth, as in the program.
  function format(pattern, ...args) {
    let next = 0;
    return pattern.replace(/%%|%(?:([1-9])\$)?s/g,
      (m, n) => (m === "%%" ? "%" : String(args[n ? n - 1 : next++] ?? m)));
  }

  const canvas = document.getElementById("screen");
  const context = canvas.getContext("2d", { alpha: false });
  let program = null;
  let running = false;
  let device = null;
  let penPointer = null;
  let painted = false;
  let programEnd;  // called once the program has ended
  const ended = new Promise((resolve) => {
    programEnd = resolve;
  });

  function setStatus(state) {
    document.body.dataset.state = state;
  }

  function viewport() {
    return [window.innerWidth, window.innerHeight];
  }

  function shapeOf(width, height) {
    return width > height ? "landscape" : width < height ? "portrait" : "square";
  }

  // Whole display pixels per screen pixel for a screen of width x height in
  // the viewport; below 1 when it does not fit.
  function scaleIn(width, height) {
    const ratio = window.devicePixelRatio || 1;
    const [viewWidth, viewHeight] = viewport();
    return Math.min(Math.floor(viewWidth * ratio) / width, Math.floor(viewHeight * ratio) / height);
  }

  // The supported screen of the viewport's shape that shows largest at a
  // whole scale, and of those the one with the most pixels (a doubled screen
  // at half the scale looks finer); a square one when none fits, the
  // smallest when nothing does.
  function chooseSize() {
    const largest = (sizes) => sizes
      .map(([w, h]) => ({ size: [w, h], shown: w * h * Math.floor(scaleIn(w, h)) ** 2, own: w * h }))
      .filter((c) => c.shown > 0)
      .sort((a, b) => b.shown - a.shown || b.own - a.own)[0]?.size;
    const [width, height] = viewport();
    return largest(SIZES[shapeOf(width, height)]) || largest(SIZES.square) || [240, 240];
  }

  // Shown at a whole number of display pixels per screen pixel, on whole
  // display pixels, so that no pixel is blurred or unevenly wide. Layout
  // places boxes only at 1/64 of a CSS pixel, which a third of one is not,
  // so the canvas is laid out at its own size and moved and enlarged by a
  // transform, which is exact.
  function placeCanvas() {
    const ratio = window.devicePixelRatio || 1;
    const { scale, left, top } = screenPlace();
    canvas.style.width = `${canvas.width}px`;
    canvas.style.height = `${canvas.height}px`;
    canvas.style.transform = `matrix(${scale / ratio}, 0, 0, ${scale / ratio}, ${left / ratio}, ${top / ratio})`;
    // The mirror lies over the canvas in the canvas's own pixels.
    mirror.root.style.width = canvas.style.width;
    mirror.root.style.height = canvas.style.height;
    mirror.root.style.transform = canvas.style.transform;
    placeDataButton(left / ratio, top / ratio, (canvas.width * scale) / ratio, (canvas.height * scale) / ratio);
  }

  // The scale and the display pixel of the screen's top left corner: centred
  // at the largest scale that fits, and leaving room for the data menu's
  // button beside it: in a corner, else in a bar above or beside the
  // screen (which moves to the other side), else at a smaller scale.
  function screenPlace() {
    const ratio = window.devicePixelRatio || 1;
    const [viewWidth, viewHeight] = viewport().map((v) => Math.floor(v * ratio));
    const room = Math.ceil(DATA_BUTTON_ROOM * ratio);
    const place = (scale) => {
      const [spareX, spareY] = [viewWidth - canvas.width * scale, viewHeight - canvas.height * scale];
      const [left, top] = [Math.max(0, Math.floor(spareX / 2)), Math.max(0, Math.floor(spareY / 2))];
      if (left >= room || top >= room) return { scale, left, top };
      if (spareY >= room) return { scale, left, top: spareY };
      if (spareX >= room) return { scale, left: spareX, top };
      return null;
    };
    const fit = scaleIn(canvas.width, canvas.height);
    for (let scale = Math.floor(fit); scale >= 1; --scale) {
      const placed = place(scale);
      if (placed) return placed;
    }
    // Smaller than one display pixel per pixel: as large as leaves a bar.
    const bar = Math.max(Math.min((viewWidth - room) / canvas.width, viewHeight / canvas.height),
      Math.min(viewWidth / canvas.width, (viewHeight - room) / canvas.height));
    return place(Math.min(fit, bar)) ?? { scale: fit, left: 0, top: 0 };
  }

  function resizeCanvas(width, height) {
    if (canvas.width === width && canvas.height === height) return;
    canvas.width = width;
    canvas.height = height;
    placeCanvas();
  }

  // Called by the program whenever it has painted: rgba is the whole
  // screen, of which only the rectangle x, y, w, h changed.
  function presentScreen(rgba, width, height, x, y, w, h) {
    const resized = canvas.width !== width || canvas.height !== height;
    resizeCanvas(width, height);
    const pixels = new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rgba.length);
    const image = new ImageData(pixels, width, height);
    if (resized) context.putImageData(image, 0, 0);
    else context.putImageData(image, 0, 0, x, y, w, h);
    if (!painted) {
      painted = true;
      performance.mark("mindmirror-first-paint");
      setStatus("running");
    }
  }

  // Called by the program when it scrolled: the canvas's own pixels of the
  // rectangle x, y, w, h go to toX, toY (the browser copies them first, so
  // the two may overlap). The canvas is opaque and the copy neither scaled
  // nor smoothed, so every pixel arrives as it was.
  function moveScreen(x, y, w, h, toX, toY) {
    context.imageSmoothingEnabled = false;  // a new canvas size resets it
    context.drawImage(canvas, x, y, w, h, toX, toY, w, h);
  }

  // A notice of the page's own, drawn on the canvas in place of the screen:
  // the lines that linesNow gives (and puts in the mirror) in the language
  // spoken, again whenever the language changes.
  let notice = null;
  function showNotice(linesNow) {
    notice = linesNow;
    resizeCanvas(device ? device[0] : 240, device ? device[1] : 320);
    const lines = linesNow();
    context.fillStyle = "#ffffff";
    context.fillRect(0, 0, canvas.width, canvas.height);
    context.fillStyle = "#000000";
    context.textAlign = "center";
    context.textBaseline = "middle";
    const size = Math.round(canvas.width / 16);
    lines.forEach((line, i) => {
      context.font = `${i === 0 ? "bold " : ""}${size}px sans-serif`;
      context.fillText(line, canvas.width / 2, canvas.height / 2 + (i - (lines.length - 1) / 2) * size * 1.8,
        canvas.width - 16);
    });
  }

  function send(code, x = 0, y = 0, key = 0) {
    if (!running) return;
    running = program._mm_event(code, x, y, key) === 1;
    if (!running) programEnded();
    else scheduleMirror();
  }

  // --- The mirror: the screen as page elements -------------------------------
  // Over the canvas, invisible and letting every pointer through: the
  // screen's title, its texts in reading order and a button per tap target,
  // each laid exactly over what it names, so that a finger exploring the
  // screen, a screen reader's outline and a switch scan find the drawn
  // thing. Built with the first screen, so that they are shown together,
  // and rebuilt after every event (in the task after it, so that a tap is
  // painted first) and after every change from outside the canvas. A
  // button acts as a tap at its target's centre, if its screen is still
  // shown; focusing one shows the program's focus ring there. A polite live
  // region reads a new screen's title and a new question.

  const mirror = {
    root: document.getElementById("mirror"),
    title: document.getElementById("mirror-title"),
    texts: document.getElementById("mirror-texts"),
    buttons: document.getElementById("mirror-buttons"),
    announcer: document.getElementById("announcer"),
    targets: [],
    scheduled: false,
    lastUpdateMs: 0,
    ready: false,  // shown once: the program runs with its mirror
  };

  function scheduleMirror() {
    if (mirror.scheduled) return;
    mirror.scheduled = true;
    setTimeout(updateMirror, 0);
  }

  // Makes the list hold one element per item, reusing those it has, so that
  // a focused button keeps its focus when its screen stays.
  function syncChildren(list, tag, items, fill) {
    while (list.children.length > items.length) list.lastElementChild.remove();
    while (list.children.length < items.length) list.append(document.createElement(tag));
    items.forEach((item, i) => fill(list.children[i], item, i));
  }

  // Lays the element over the device rectangle [left, top, right, bottom]:
  // the mirror shares the canvas's size and transform.
  function placeOver(element, rect) {
    const [left, top, right, bottom] = rect ?? [0, 0, 0, 0];
    const style = element.style;
    style.left = `${left}px`;
    style.top = `${top}px`;
    style.width = `${Math.max(right - left, 1)}px`;
    style.height = `${Math.max(bottom - top, 1)}px`;
  }

  function fillButton(button, target, i) {
    button.type = "button";
    button.dataset.index = i;
    if (button.textContent !== target.label) button.textContent = target.label;
    placeOver(button, target.rect);
  }

  function fillText(p, item) {
    if (p.textContent !== item.text) p.textContent = item.text;
    placeOver(p, item.rect);
  }

  // Shows the view in the mirror: { title, titleRect, texts: [{ text, rect }],
  // targets: [{ label, rect } or { label, rect, action }], announce, new }.
  function showMirror(view) {
    const hadFocus = mirror.root.contains(document.activeElement);
    mirror.targets = view.targets;
    if (mirror.title.textContent !== view.title) mirror.title.textContent = view.title;
    placeOver(mirror.title, view.titleRect);
    syncChildren(mirror.texts, "p", view.texts, fillText);
    syncChildren(mirror.buttons, "button", view.targets, fillButton);
    if (view.announce) mirror.announcer.textContent = view.announce;
    // On a new screen the focus goes to its first target.
    if (hadFocus && (view.new || !mirror.root.contains(document.activeElement)))
      mirror.buttons.firstElementChild?.focus({ preventScroll: true });
  }

  function programView() {
    return JSON.parse(program.UTF8ToString(program._mm_mirror()));
  }

  function updateMirror() {
    mirror.scheduled = false;
    if (!running) return;
    const start = performance.now();
    showMirror(programView());
    mirror.lastUpdateMs = performance.now() - start;
    if (!mirror.ready) {
      mirror.ready = true;
      performance.mark("mindmirror-mirror-ready");
      afterFrame(() => performance.mark("mindmirror-shown"));
    }
    idleAfterFrame();
  }

  // Work for the task after the browser has rendered the next frame (the
  // task after its animation frame); a hidden page renders none.
  function afterFrame(work) {
    if (document.visibilityState === "visible") requestAnimationFrame(() => setTimeout(work));
    else setTimeout(work);
  }

  // The program's work that waits for the frame it painted (a save), once
  // that frame, and the mirror with it, has been shown.
  let idleAsked = false;
  function idleAfterFrame() {
    if (idleAsked) return;
    idleAsked = true;
    afterFrame(() => {
      idleAsked = false;
      if (!running) return;
      running = program._mm_idle() === 1;
      if (!running) programEnded();
    });
  }

  // A page of the page's own in the mirror, for what the canvas shows in
  // place of the program (a notice over the whole screen).
  function showPageMirror(title, lines, targets = []) {
    const [width, height] = [canvas.width, canvas.height];
    const rows = lines.length + 1;
    const row = (i) => [0, Math.floor((height * i) / rows), width, Math.floor((height * (i + 1)) / rows)];
    showMirror({
      title, titleRect: row(0), texts: lines.map((text, i) => ({ text, rect: row(i + 1) })),
      targets: targets.map((t) => ({ ...t, rect: [0, 0, width, height] })),
      announce: [title, ...lines].join(" "), new: true,
    });
  }

  const sameTarget = (a, b) => a && b && a.label === b.label && a.rect.join() === b.rect.join();

  // A button of a screen that is no longer shown does nothing: the mirror
  // is rebuilt instead.
  function activateMirrorButton(event) {
    const button = event.target.closest("button");
    const target = button && mirror.targets[Number(button.dataset.index)];
    if (!target) return;
    if (target.action) {
      target.action();
      return;
    }
    if (!running) return;
    const now = programView();
    if (!sameTarget(now.targets[Number(button.dataset.index)], target)) {
      showMirror(now);
      return;
    }
    const [left, top, right, bottom] = target.rect;
    const x = Math.floor((left + right - 1) / 2);
    const y = Math.floor((top + bottom - 1) / 2);
    send(EVENT.penDown, x, y);
    send(EVENT.penUp, x, y);
  }

  function focusMirrorButton(event) {
    const button = event.target.closest("button");
    const target = button && mirror.targets[Number(button.dataset.index)];
    if (!target || target.action || !running) return;
    const now = programView();
    if (!sameTarget(now.targets[Number(button.dataset.index)], target)) {
      showMirror(now);
      return;
    }
    running = program._mm_focus(Number(button.dataset.index)) === 1;
    if (!running) programEnded();
    else idleAfterFrame();
  }

  function listenMirror() {
    mirror.buttons.addEventListener("click", activateMirrorButton);
    mirror.buttons.addEventListener("focusin", focusMirrorButton);
  }

  // Starting again is loading the page again, which waits its turn like
  // any other tab.
  const restart = () => location.reload();

  // The tab gives up its claim to run the program; a tap, or Enter or Space,
  // starts it again.
  function programEnded() {
    setStatus("ended");
    showNotice(() => {
      const lines = [_("Mindmirror has closed."), _("Tap to start it again.")];
      showPageMirror(lines[0], [_("Start it again with the button below, or tap the screen.")],
        [{ label: _("Start Mindmirror again"), action: restart }]);
      return lines;
    });
    programEnd();
    // Listening from the next task on: the tap or key that closed the
    // program may still be on its way up to the document.
    setTimeout(() => {
      document.addEventListener("pointerdown", restart, { once: true });
      document.addEventListener("keydown", (event) => {
        if ((event.key === "Enter" || event.key === " ") && !dataControls.contains(event.target) &&
            !mirror.root.contains(event.target)) restart();
      });
    }, 0);
  }

  // --- Input ---------------------------------------------------------------

  function devicePoint(event) {
    const box = canvas.getBoundingClientRect();
    const clamp = (value, limit) => Math.min(Math.max(value, 0), limit - 1);
    return [
      clamp(Math.floor(((event.clientX - box.left) * canvas.width) / box.width), canvas.width),
      clamp(Math.floor(((event.clientY - box.top) * canvas.height) / box.height), canvas.height),
    ];
  }

  // One pointer at a time is the pen: touch, pen or the left mouse button.
  function onPointerDown(event) {
    if (!running || penPointer !== null || !event.isPrimary || event.button !== 0) return;
    event.preventDefault();
    canvas.focus({ preventScroll: true });
    penPointer = event.pointerId;
    try {
      canvas.setPointerCapture(event.pointerId);  // the pen-up may land off the canvas
    } catch {
      // a pointer the browser does not track (a synthetic event) needs none
    }
    send(EVENT.penDown, ...devicePoint(event));
  }

  function onPointerUp(event) {
    if (event.pointerId !== penPointer) return;
    event.preventDefault();
    penPointer = null;
    send(EVENT.penUp, ...devicePoint(event));
  }

  // Up and Down scroll the text pages; typing reaches the program's keyboard;
  // Escape is the screen's close or Home button. Tab is the page's own: it
  // moves through the mirror's buttons, and the program's focus ring with
  // it; on a mirror button Enter and Space press it.
  function onKey(event) {
    if (dataControls.contains(event.target)) return;  // the page's own menu
    if (!running || event.ctrlKey || event.metaKey || event.altKey || event.isComposing) return;
    const down = event.type === "keydown";
    const inMirror = mirror.root.contains(event.target);
    if (inMirror && (event.key === "Enter" || event.key === " ")) return;
    const key = KEYS[event.key];
    if (key) {
      event.preventDefault();
      send(down ? EVENT.keyDown : EVENT.keyUp, 0, 0, key);
    } else if (event.key === " ") {
      // The Space key, and the space it types.
      event.preventDefault();
      send(down ? EVENT.keyDown : EVENT.keyUp, 0, 0, SPACE);
      if (down) send(EVENT.character, 0, 0, SPACE);
    } else if (down && [...event.key].length === 1) {
      event.preventDefault();
      for (let i = 0; i < event.key.length; ++i) send(EVENT.character, 0, 0, event.key.charCodeAt(i));
    }
  }

  // A rotation or a resize of the page is the device changing its screen.
  function onViewportChange() {
    if (running) {
      const next = chooseSize();
      if (next[0] !== device[0] || next[1] !== device[1]) {
        device = next;
        send(EVENT.resize, next[0], next[1]);
      }
    }
    placeCanvas();
  }

  // Hiding the tab is another program taking the foreground; the state is
  // saved then, as a closing desktop window saves it, since a hidden tab may
  // never come back.
  function onVisibilityChange() {
    if (!running) return;
    if (document.visibilityState === "hidden") {
      send(EVENT.deactivate);
      if (running) program._mm_save();
    } else {
      send(EVENT.activate);
    }
  }

  function listen() {
    canvas.addEventListener("pointerdown", onPointerDown);
    canvas.addEventListener("pointerup", onPointerUp);
    canvas.addEventListener("pointercancel", onPointerUp);
    canvas.addEventListener("contextmenu", (event) => event.preventDefault());
    document.addEventListener("keydown", onKey);
    document.addEventListener("keyup", onKey);
    window.addEventListener("resize", onViewportChange);
    document.addEventListener("visibilitychange", onVisibilityChange);
    window.addEventListener("pagehide", () => {
      if (running) program._mm_save();
    });
  }

  // --- Your data: backup, restore, export, picture -------------------------
  // A menu of the page's own, in a corner beside the device screen: the
  // program's screens stay as they are.

  const dataControls = document.getElementById("data");
  const dataButton = document.getElementById("data-button");
  const dataMenu = document.getElementById("data-menu");
  const dataFile = document.getElementById("data-file");
  const dataMessage = document.getElementById("data-message");
  const DATA_BUTTON_ROOM = 36;  // CSS pixels: the button and its gap
  const MOST_BACKUP_BYTES = 16 << 20;
  let messageTimer = 0;

  // Puts the button in the first corner of the page that the device screen
  // (at left, top, width x height) leaves room for.
  function placeDataButton(left, top, width, height) {
    const [viewWidth, viewHeight] = viewport();
    const room = {
      left: left >= DATA_BUTTON_ROOM, right: viewWidth - left - width >= DATA_BUTTON_ROOM,
      top: top >= DATA_BUTTON_ROOM, bottom: viewHeight - top - height >= DATA_BUTTON_ROOM,
    };
    const corners = [["top", "right"], ["top", "left"], ["bottom", "right"], ["bottom", "left"]];
    const [vertical, horizontal] = corners.find(([v, h]) => room[v] || room[h]) || corners[0];
    dataControls.dataset.corner = `${vertical}-${horizontal}`;
  }

  function dataItems() {
    return [...dataMenu.querySelectorAll("[role^=menuitem]")];
  }

  function openDataMenu(focusLast = false) {
    dataMessage.hidden = true;
    dataMenu.hidden = false;
    dataButton.setAttribute("aria-expanded", "true");
    const items = dataItems();
    items[focusLast ? items.length - 1 : 0].focus();
  }

  function closeDataMenu(returnFocus) {
    if (dataMenu.hidden) return;
    dataMenu.hidden = true;
    dataButton.setAttribute("aria-expanded", "false");
    if (returnFocus) dataButton.focus();
  }

  function onDataButtonKey(event) {
    if (event.key === "ArrowDown" || event.key === "ArrowUp") {
      event.preventDefault();
      openDataMenu(event.key === "ArrowUp");
    }
  }

  // Up, Down, Home and End move through the items; Escape closes the menu
  // and Tab leaves it.
  function onDataMenuKey(event) {
    const items = dataItems();
    const at = items.indexOf(document.activeElement);
    const moves = { ArrowDown: at + 1, ArrowUp: at - 1 + items.length, Home: 0, End: items.length - 1 };
    if (event.key in moves) {
      event.preventDefault();
      items[moves[event.key] % items.length].focus();
    } else if (event.key === "Escape") {
      event.preventDefault();
      closeDataMenu(true);
    } else if (event.key === "Tab") {
      closeDataMenu(false);
    }
  }

  function tellData(text) {
    clearTimeout(messageTimer);
    dataMessage.textContent = text;
    dataMessage.hidden = false;
    messageTimer = setTimeout(() => {
      dataMessage.hidden = true;
    }, 12000);
  }

  function today() {
    const now = new Date();
    const two = (n) => String(n).padStart(2, "0");
    return [now.getFullYear(), two(now.getMonth() + 1), two(now.getDate())].join("-");
  }

  function download(blob, name) {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = name;
    link.hidden = true;
    dataControls.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }

  // The program's reply to the last data call, as bytes.
  function replyBytes(start) {
    return program.HEAPU8.slice(start, start + program._mm_reply_length());
  }

  function saveBackup() {
    const bytes = replyBytes(program._mm_backup());
    if (bytes.length === 0) {
      tellData(_("Nothing is saved yet, or the saved state cannot be read."));
      return;
    }
    download(new Blob([bytes], { type: "application/octet-stream" }), `mindmirror-backup-${today()}.reg`);
    tellData(_("The backup was saved."));
  }

  function exportResults() {
    download(new Blob([replyBytes(program._mm_export_csv())], { type: "text/csv;charset=utf-8" }),
      `mindmirror-results-${today()}.csv`);
    tellData(_("The results were exported."));
  }

  function savePicture() {
    canvas.toBlob((blob) => {
      if (!blob) {
        tellData(_("The picture could not be made."));
        return;
      }
      const time = new Date().toTimeString().slice(0, 8).replace(/:/g, "");
      download(blob, `mindmirror-screen-${today()}-${time}.png`);
      tellData(_("The picture was saved."));
    }, "image/png");
  }

  const RESTORE_REFUSED = {
    1: N_('"%s" is not a Mindmirror backup (not a registry file). Nothing was changed.'),
    2: N_('"%s" does not hold Mindmirror\'s profiles and scores. Nothing was changed.'),
    3: N_('"%s" could not be restored: the browser\'s storage cannot be written. Nothing was changed.'),
  };

  // The chosen file replaces the saved state once the program has read it
  // as a whole saved state; the program then shows it from the home screen.
  async function restoreBackup() {
    const file = dataFile.files[0];
    dataFile.value = "";
    if (!file) return;
    if (file.size > MOST_BACKUP_BYTES) {
      tellData(format(_('"%s" is too large for a Mindmirror backup. Nothing was changed.'), file.name));
      return;
    }
    const bytes = new Uint8Array(await file.arrayBuffer());
    program.HEAPU8.set(bytes, program._mm_input(bytes.length));
    const result = program._mm_restore();
    if (result !== 0) {
      tellData(format(_(RESTORE_REFUSED[result]), file.name));
      return;
    }
    scheduleMirror();
    const kept = program.UTF8ToString(program._mm_reply());
    tellData(kept
      ? format(_('The backup "%1$s" was restored. The previous state is kept in this browser\'s storage as "%2$s".'),
        file.name, kept)
      : format(_('The backup "%s" was restored.'), file.name));
  }

  function onDataAction(action) {
    closeDataMenu(true);
    if (!program) {
      tellData(_("Mindmirror has not started in this tab."));
      return;
    }
    ({ backup: saveBackup, restore: () => dataFile.click(), export: exportResults, picture: savePicture })[action]();
  }

  function setUpDataMenu() {
    dataButton.addEventListener("click", () => (dataMenu.hidden ? openDataMenu() : closeDataMenu(true)));
    dataButton.addEventListener("keydown", onDataButtonKey);
    dataMenu.addEventListener("keydown", onDataMenuKey);
    dataMenu.addEventListener("click", (event) => {
      const item = event.target.closest("[role^=menuitem]");
      if (item?.dataset.language) {
        closeDataMenu(true);
        chooseLanguage(item.dataset.language);
      } else if (item) {
        onDataAction(item.dataset.action);
      }
    });
    dataFile.addEventListener("change", () => restoreBackup());
    dataMessage.addEventListener("click", () => {
      dataMessage.hidden = true;
    });
    // Neither a tap here nor a tap elsewhere that closes the menu reaches
    // the program or restarts it.
    dataControls.addEventListener("pointerdown", (event) => event.stopPropagation());
    document.addEventListener("pointerdown", (event) => {
      if (!dataControls.contains(event.target)) closeDataMenu(false);
    }, true);
    dataControls.hidden = false;
  }

  // --- The language --------------------------------------------------------
  // The language chosen in the menu (remembered), else the first of the
  // browser's that Mindmirror speaks (de-AT: German), else English. Each
  // other language is a file (lang/de.bin) of the program's texts and the
  // page's words, fetched when first spoken.

  const LANGUAGE_KEY = "mindmirror.language";
  const languageItems = [...document.querySelectorAll("[data-language]")];
  const offered = languageItems.map((item) => item.dataset.language);
  const languageFiles = new Map();  // code: the promise of { bytes, words, added }
  let language = "en";
  let spoken = null;  // the file of the language spoken, null for English
  let asked = "en";

  // The page's words where they show: an element, the attributes they fill
  // (none: its text) and the English.
  const PAGE_WORDS = [
    ["#data-button", ["aria-label", "title"], N_("Your data and language")],
    ["#data-menu", ["aria-label"], N_("Your data and language")],
    ["[data-action=backup]", [], N_("Save a backup")],
    ["[data-action=restore]", [], N_("Restore a backup")],
    ["[data-action=export]", [], N_("Export results")],
    ["[data-action=picture]", [], N_("Save a picture")],
    ["#language-menu", ["aria-label"], N_("Language")],
    ["#screen", ["aria-label"], N_("Mindmirror screen")],
    ["#announcer", ["aria-label"], N_("Mindmirror news")],
  ];

  function wantedLanguage() {
    try {
      const chosen = localStorage.getItem(LANGUAGE_KEY);
      if (offered.includes(chosen)) return chosen;
    } catch {
      // no storage: the browser's languages decide
    }
    for (const tag of navigator.languages ?? [navigator.language]) {
      const name = String(tag).toLowerCase().replace(/_/g, "-");
      const match = [name, name.split("-")[0]].find((code) => offered.includes(code));
      if (match) return match;
    }
    return "en";
  }

  // The JSON of the PAGE section of a language file (content/language_file.h).
  function pageWordsIn(bytes) {
    const text = (at, length) => new TextDecoder().decode(bytes.subarray(at, at + length));
    if (text(0, 6) !== "MMLANG") throw new Error("not a language file");
    for (let at = 8; at < bytes.length;) {
      const start = at + 9 + bytes[at + 4];
      const size = new DataView(bytes.buffer).getUint32(start - 4, true);
      if (text(at, 4) === "PAGE") return JSON.parse(text(start, size));
      at = start + size;
    }
    return {};
  }

  // A language's file, fetched once (again after a failure).
  function languageFile(code) {
    if (!languageFiles.has(code)) {
      const path = "lang/" + code + ".bin";
      const file = fetch(path).then(async (response) => {
        if (!response.ok) throw new Error(path + ": " + response.status);
        const bytes = new Uint8Array(await response.arrayBuffer());
        return { bytes, words: pageWordsIn(bytes), added: false };
      });
      file.catch(() => languageFiles.delete(code));
      languageFiles.set(code, file);
    }
    return languageFiles.get(code);
  }

  // The program speaks the language, its file handed over once; a running
  // program paints anew in it. False when it cannot read the file.
  function programSpeaks(code, file) {
    const hand = (bytes) => program.HEAPU8.set(bytes, program._mm_input(bytes.length));
    if (file && !file.added) {
      hand(file.bytes);
      if (!(file.added = program._mm_add_language() === 1)) return false;
    }
    hand(new TextEncoder().encode(code));
    scheduleMirror();
    return program._mm_use_language() === 1;
  }

  function speak(code, file) {
    if (program && !programSpeaks(code, file)) throw new Error("unreadable: " + code);
    [language, spoken, words] = [code, file, file ? file.words : {}];
    document.documentElement.lang = code;
    for (const [selector, attributes, english] of PAGE_WORDS) {
      const element = document.querySelector(selector);
      if (!attributes.length) element.textContent = _(english);
      for (const name of attributes) element.setAttribute(name, _(english));
    }
    for (const item of languageItems) item.setAttribute("aria-checked", item.dataset.language === code);
    if (notice) showNotice(notice);
    // The service worker keeps the file for starts without a network.
    if (file) navigator.serviceWorker?.ready.then((r) => r.active?.postMessage({ keep: "lang/" + code + ".bin" }));
  }

  // Speaks the language once its file is here; else says so and goes on.
  async function speakWhenLoaded(code) {
    asked = code;
    try {
      const file = code === "en" ? null : await languageFile(code);
      if (asked === code) speak(code, file);
    } catch {
      const name = languageItems[offered.indexOf(code)].textContent;
      const text = _("%s could not be loaded. Mindmirror goes on in the language it spoke.");
      if (asked === code) tellData(format(text, name));
    }
  }

  function chooseLanguage(code) {
    try {
      localStorage.setItem(LANGUAGE_KEY, code);
    } catch {
      // not remembered: no storage
    }
    if (code !== language || asked !== code) speakWhenLoaded(code);
  }

  // --- Start ---------------------------------------------------------------

  async function run() {
    device = chooseSize();
    try {
      program = await createMindmirror({ presentScreen, moveScreen, storageDropped });
    } catch (error) {
      setStatus("failed");
      showNotice(() => {
        const lines = [_("Mindmirror cannot start here."), _("This browser lacks WebAssembly.")];
        showPageMirror(lines[0],
          [_("This browser lacks WebAssembly. Open this page in a browser that runs WebAssembly.")]);
        return lines;
      });
      throw error;
    }
    await startLanguage;
    if (spoken && !programSpeaks(language, spoken)) speak("en", null);
    notice = null;
    listen();
    listenMirror();
    running = program._mm_start(device[0], device[1]) === 1;
    if (!running) programEnded();
    else updateMirror();
    afterFrame(registerWorker);
  }

  // The service worker keeps the site for offline starts. It is registered
  // once the page has loaded what it needs (the program too, when this tab
  // runs it, and after its first frame), so that it can take each file from
  // the browser's cache instead of transferring it again.
  let workerRegistered = false;
  function registerWorker() {
    if (workerRegistered || !("serviceWorker" in navigator)) return;
    workerRegistered = true;
    const register = () => navigator.serviceWorker.register("sw.js").catch(() => {});
    if (document.readyState === "complete") register();
    else window.addEventListener("load", register, { once: true });
  }

  // The page's read-only view of the program, for its tests.
  window.mindmirror = {
    state: () => (program ? JSON.parse(program.UTF8ToString(program._mm_state())) : null),
    logText: (enabled) => program && program._mm_log_text(enabled ? 1 : 0),
    text: () => (program ? JSON.parse(program.UTF8ToString(program._mm_text())) : []),
    device: () => device && [...device],
    mirrorUpdateMs: () => mirror.lastUpdateMs,
    mirrorTargets: () => mirror.targets.map(({ label, rect }) => ({ label, rect })),
  };

  function showOtherTab() {
    setStatus("other-tab");
    registerWorker();
    device = chooseSize();
    showNotice(() => {
      const lines = [_("Mindmirror is open in another tab."), _("It starts here when that tab is closed.")];
      placeCanvas();
      showPageMirror(lines[0], [_("It starts here by itself once that tab is closed, or once Mindmirror ends " +
        "there (Escape on its main menu). Your profiles and results are shared between the tabs.")]);
      return lines;
    });
  }

  // Only the tab holding the origin's lock runs the program: two would each
  // save over the other's state. A later tab waits and starts when the lock
  // is released (the first tab closed, or its program ended), reading the
  // state the first tab left.
  function claimByLock() {
    const runHeld = () => run().then(() => ended);
    navigator.locks.request(LOCK, { ifAvailable: true }, (lock) => {
      if (lock) return runHeld();
      showOtherTab();
      navigator.locks.request(LOCK, runHeld);
      return undefined;
    });
  }

  // Without Web Locks (a page served neither over HTTPS nor from localhost)
  // the tabs ask each other on a broadcast channel: the tab that runs the
  // program answers "busy", and of two tabs asking at once the one with the
  // lower number goes on. A closing tab, or one whose program has ended,
  // says so, and the waiting ones ask again then, and every two seconds.
  function claimByChannel() {
    const channel = new BroadcastChannel(LOCK);
    const id = Math.random();
    let state = "asking";
    let blocked = false;
    const decide = () => {
      if (blocked) {
        state = "waiting";
        showOtherTab();
        setTimeout(() => state === "waiting" && ask(), 2000);  // a tab that died says nothing
        return;
      }
      state = "running";
      window.addEventListener("pagehide", () => channel.postMessage({ type: "closed" }));
      ended.then(() => {
        state = "ended";
        channel.postMessage({ type: "closed" });
      });
      // Back from the page cache, another tab may have taken over meanwhile.
      window.addEventListener("pageshow", (event) => event.persisted && location.reload());
      run();
    };
    const ask = () => {
      state = "asking";
      blocked = false;
      channel.postMessage({ type: "ask", id });
      setTimeout(decide, 250);
    };
    channel.onmessage = ({ data }) => {
      if (data.type === "ask" && (state === "running" || (state === "asking" && data.id > id))) {
        channel.postMessage({ type: "busy" });
      } else if (data.type === "busy" && state === "asking") {
        blocked = true;
      } else if (data.type === "closed" && state === "waiting") {
        ask();
      }
    };
    ask();
  }

  function claimTab() {
    if (navigator.locks) claimByLock();
    else if (typeof BroadcastChannel === "function") claimByChannel();
    else run();
  }

  // Told by the program when a saved state that could not be read had to
  // be dropped, the storage being too full to keep it aside.
  function storageDropped() {
    alert(_("Mindmirror\n\nThe saved state could not be read, and the storage is too full to keep it aside: " +
      "it has been removed."));
  }

  setStatus("loading");
  setUpDataMenu();
  const startLanguage = speakWhenLoaded(wantedLanguage());
  placeCanvas();
  claimTab();
})();
