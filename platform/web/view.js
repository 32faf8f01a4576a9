// The picture on the page's stage: where it goes (the layout is the
// backend's own, platform/host/picture_layout.h, reached through
// page_layout_picture), how it is drawn there, and the pointer over it. On
// a touch screen the view zooms: two fingers move it and pinch it, a double
// tap switches between the whole screen and a close-up, and one finger is
// the program's pointer. Emscripten puts this file in front of its own
// script, before glue.js, which owns the rest of the page.

var BrimsettView = (() => {
  const WIDTH = 640;
  const HEIGHT = 480;

  const stage = document.getElementById('stage');
  const shown = document.getElementById('screen');  // the canvas on the stage
  const shownContext = shown.getContext('2d', {alpha: false});
  // The program's picture, 640 × 480, into which glue.js puts what changed:
  // copied from at a whole scale, each pixel a square of device pixels.
  // Otherwise the backend draws it sharp (page_draw_picture) from the
  // program's own pixels.
  const picture = document.createElement('canvas');
  picture.width = WIDTH;
  picture.height = HEIGHT;
  const pictureContext = picture.getContext('2d', {alpha: false});

  // A phone or a tablet: the finger is the pointer and no keyboard is at
  // hand. There the game's view starts close up, at the top-left corner,
  // on its window; a page whose #page says data-phone-view="whole" (a
  // program's page, whose windows may lie anywhere) starts with the whole
  // screen, from which a double tap comes close up where it lands.
  const touchFirst = matchMedia('(hover: none) and (pointer: coarse)').matches;

  let ready = false;  // the program's functions are there to ask
  let layout = null;  // {x, y, width, height, scale, whole}: device pixels of the stage
  let part = null;    // {x, y, width, height}: where on the stage the shown canvas lies
  let drawing = 0;    // the backend's sharp drawing of the part, when not whole
  let range = null;   // {whole, closeUp, most}: device pixels a pixel
  let pixels = 0;     // the program's picture in its memory, 640 × 480 RGBA, once put
  // What the player chose: the whole picture, or a close-up of scale CSS
  // pixels a pixel with picture point (centreX, centreY) at the stage's middle.
  const startsClose = touchFirst && document.getElementById('page').dataset.phoneView !== 'whole';
  const view = {zoomed: startsClose, scale: 0, centreX: 0, centreY: 0};

  function density() {
    return window.devicePixelRatio || 1;
  }

  function stageSize() {
    const box = stage.getBoundingClientRect();
    return {box, width: Math.max(1, Math.round(box.width * density())),
            height: Math.max(1, Math.round(box.height * density()))};
  }

  function askLayout(width, height, scale, centreX, centreY) {
    const words = Module._page_layout_picture(width, height, density(), scale, centreX, centreY) >> 2;
    const word = (i) => HEAP32[words + i];
    layout = {x: word(0), y: word(1), width: word(2), height: word(3), scale: word(4), whole: word(5) === 1};
    part = {x: word(6), y: word(7), width: word(8), height: word(9)};
    drawing = word(10);
  }

  function askRange(width, height) {
    const numbers = Module._page_zoom_range(width, height, density()) >> 3;
    return {whole: HEAPF64[numbers], closeUp: HEAPF64[numbers + 1], most: HEAPF64[numbers + 2]};
  }

  // ---- The picture on the stage ----------------------------------------------------

  // Lays the picture out anew on the stage as it now is and draws all of it.
  function place() {
    if (!ready) return;
    const ratio = density();
    const stageNow = stageSize();
    range = askRange(stageNow.width, stageNow.height);
    if (view.zoomed && view.scale === 0) view.scale = range.closeUp / ratio;
    if (view.zoomed && range.closeUp <= range.whole) view.zoomed = false;
    if (view.zoomed) askLayout(stageNow.width, stageNow.height, view.scale * ratio, view.centreX, view.centreY);
    else askLayout(stageNow.width, stageNow.height, 0, 0, 0);
    if (view.zoomed) {
      // The view as the layout held it inside the picture, for the next move.
      view.scale = layout.width / WIDTH / ratio;
      view.centreX = (stageNow.width / 2 - layout.x) * WIDTH / layout.width;
      view.centreY = (stageNow.height / 2 - layout.y) * HEIGHT / layout.height;
    }
    shown.width = part.width;
    shown.height = part.height;
    // Each shown pixel on a device pixel of its own, wherever the stage begins.
    const left = stageNow.box.left * ratio;
    const top = stageNow.box.top * ratio;
    shown.style.left = ((Math.round(left + part.x) - left) / ratio) + 'px';
    shown.style.top = ((Math.round(top + part.y) - top) / ratio) + 'px';
    shown.style.width = (part.width / ratio) + 'px';
    shown.style.height = (part.height / ratio) + 'px';
    if (pixels !== 0) present(pixels, 0, 0, WIDTH, HEIGHT);
  }

  // Shows picture pixels [x, x + width) × [y, y + height), which changed
  // and are put in the picture canvas already, on the stage; pixelsAt is
  // where the program keeps them. At a whole scale they are copied, each a
  // square of whole device pixels; otherwise the backend draws them sharp.
  function present(pixelsAt, x, y, width, height) {
    pixels = pixelsAt;
    if (layout === null || part.width === 0 || part.height === 0) return;
    if (layout.whole) {
      const scale = layout.scale;
      shownContext.imageSmoothingEnabled = false;
      shownContext.drawImage(picture, x, y, width, height,
                             layout.x - part.x + x * scale, layout.y - part.y + y * scale,
                             width * scale, height * scale);
      return;
    }
    const words = Module._page_draw_picture(pixels, x, y, x + width, y + height) >> 2;
    if (HEAP32[words + 2] === 0 || HEAP32[words + 3] === 0) return;
    const bytes = new Uint8ClampedArray(HEAPU8.buffer, drawing, part.width * part.height * 4);
    shownContext.putImageData(new ImageData(bytes, part.width, part.height), 0, 0,
                              HEAP32[words], HEAP32[words + 1], HEAP32[words + 2], HEAP32[words + 3]);
  }

  // Where the whole picture lies in the page, CSS pixels of the client
  // area, beyond the stage where it is zoomed in.
  function pictureBox() {
    const box = shown.getBoundingClientRect();
    const ratio = density();
    if (layout === null) return {left: box.left, top: box.top, width: box.width, height: box.height};
    return {left: box.left - (part.x - layout.x) / ratio, top: box.top - (part.y - layout.y) / ratio,
            width: layout.width / ratio, height: layout.height / ratio};
  }

  // The picture point (real screen pixels) under client position (x, y).
  function pictureAt(x, y) {
    const box = pictureBox();
    return {x: (x - box.left) * WIDTH / box.width, y: (y - box.top) * HEIGHT / box.height};
  }

  // ---- The program's pointer ---------------------------------------------------------

  // The screen pixel under client position (x, y) to the program, with the
  // buttons held; off the picture while a button is held (the pointer is
  // captured), which the backend clamps to the edge.
  function reportPointer(x, y, buttons) {
    const at = pictureAt(x, y);
    Module._page_pointer_event(Math.floor(at.x), Math.floor(at.y), buttons);
    BrimsettPage.wake();
  }

  function onPicture(x, y) {
    const at = pictureAt(x, y);
    const box = stage.getBoundingClientRect();
    return at.x >= 0 && at.y >= 0 && at.x < WIDTH && at.y < HEIGHT &&
           x >= box.left && y >= box.top && x < box.right && y < box.bottom;
  }

  // The mouse and the pen, over the shown canvas. Only the first pointer
  // counts; others are not the mouse's.
  function listenToMouse() {
    shown.addEventListener('pointerdown', (event) => {
      if (!event.isPrimary || event.pointerType === 'touch') return;
      event.preventDefault();
      shown.setPointerCapture(event.pointerId);
      shown.focus();
      reportPointer(event.clientX, event.clientY, event.buttons);
    });
    for (const name of ['pointermove', 'pointerup']) {
      shown.addEventListener(name, (event) => {
        if (event.isPrimary && event.pointerType !== 'touch') reportPointer(event.clientX, event.clientY, event.buttons);
      });
    }
    shown.addEventListener('pointercancel', (event) => {
      if (event.isPrimary && event.pointerType !== 'touch') reportPointer(event.clientX, event.clientY, 0);
    });
    shown.addEventListener('contextmenu', (event) => event.preventDefault());
  }

  // ---- Fingers --------------------------------------------------------------------

  // A finger that comes down is not the program's press at once: a second
  // finger close behind makes the two a move of the view, which the program
  // must not see. It becomes the press where it came down once it moves
  // SLOP CSS pixels or stays HOLD_MS; lifted before that it was a tap, a
  // press and a release there, or, DOUBLE_TAP_MS after a tap and near it,
  // the double tap that switches the view. While a finger is the program's
  // press, other fingers are nothing: the drag goes on. The program's
  // pointer stays where the finger lifted, as it does where a mouse stops:
  // moving it away would carry it over whatever lies between, an open menu
  // among it, which follows the pointer.
  const HOLD_MS = 120;
  const SLOP = 8;
  const DOUBLE_TAP_MS = 350;
  const DOUBLE_TAP_SLOP = 30;

  const fingers = new Map();  // pointer id → client position, of every finger down
  let finger = null;          // the one that is, or may become, the program's press
  let pinch = null;           // two fingers moving the view
  let spent = false;          // fingers that moved the view are down still: nothing until all lift
  let lastTap = null;         // {time, x, y} of the last tap that reached the program

  function pressFinger() {
    clearTimeout(finger.timer);
    if (finger.pressed) return;
    finger.pressed = true;
    // The press alone: the program takes it before the next move comes,
    // which it would otherwise merge with it, pressing where that move went.
    if (finger.onPicture) reportPointer(finger.startX, finger.startY, 1);
  }

  function middleOf(a, b) {
    return {x: (a.x + b.x) / 2, y: (a.y + b.y) / 2};
  }

  function startPinch() {
    const [a, b] = [...fingers.values()];
    const middle = middleOf(a, b);
    pinch = {
      distance: Math.max(1, Math.hypot(a.x - b.x, a.y - b.y)),
      scale: layout.width / WIDTH,           // device pixels a pixel when it began
      point: pictureAt(middle.x, middle.y),  // the picture point that stays between the fingers
    };
    spent = true;
  }

  // The picture point held between the fingers stays there, at the scale
  // the fingers' spread asks for.
  function movePinch() {
    const [a, b] = [...fingers.values()];
    const middle = middleOf(a, b);
    const ratio = density();
    const scale = pinch.scale * Math.hypot(a.x - b.x, a.y - b.y) / pinch.distance;
    const box = stage.getBoundingClientRect();
    view.zoomed = scale > range.whole;
    view.scale = Math.min(scale, range.most) / ratio;
    const pixel = 1 / view.scale;  // picture pixels a CSS pixel
    view.centreX = pinch.point.x + (box.left + box.width / 2 - middle.x) * pixel;
    view.centreY = pinch.point.y + (box.top + box.height / 2 - middle.y) * pixel;
    place();
  }

  // A double tap: the whole screen, or a close-up with the tapped point
  // under the finger still, as near as the picture's edges allow. Returns
  // false where there is nothing to switch, the whole picture being large
  // enough already.
  function switchView(x, y) {
    if (view.zoomed) {
      view.zoomed = false;
    } else {
      if (range.closeUp <= range.whole) return false;
      const point = pictureAt(x, y);
      const box = stage.getBoundingClientRect();
      view.zoomed = true;
      view.scale = view.scale > range.whole / density() ? view.scale : range.closeUp / density();
      view.centreX = point.x + (box.left + box.width / 2 - x) / view.scale;
      view.centreY = point.y + (box.top + box.height / 2 - y) / view.scale;
    }
    place();
    return true;
  }

  function fingerDown(event) {
    const at = {x: event.clientX, y: event.clientY};
    fingers.set(event.pointerId, at);
    if (pinch !== null) return;
    if (spent) {
      if (fingers.size === 2) startPinch();  // a finger back beside the one left: a move again
      return;
    }
    if (finger === null && fingers.size === 1) {
      const now = performance.now();
      finger = {
        id: event.pointerId, startX: at.x, startY: at.y, x: at.x, y: at.y, pressed: false,
        onPicture: onPicture(at.x, at.y),
        secondTap: lastTap !== null && now - lastTap.time < DOUBLE_TAP_MS &&
                   Math.hypot(at.x - lastTap.x, at.y - lastTap.y) < DOUBLE_TAP_SLOP,
      };
      finger.timer = setTimeout(pressFinger, HOLD_MS);
    } else if (finger !== null && !finger.pressed && fingers.size === 2) {
      clearTimeout(finger.timer);
      finger = null;
      startPinch();
    }
  }

  function fingerMove(event) {
    if (!fingers.has(event.pointerId)) return;
    const at = {x: event.clientX, y: event.clientY};
    fingers.set(event.pointerId, at);
    if (pinch !== null) {
      if (fingers.size >= 2) movePinch();
    } else if (finger !== null && event.pointerId === finger.id) {
      finger.x = at.x;
      finger.y = at.y;
      if (!finger.pressed) {
        if (Math.hypot(at.x - finger.startX, at.y - finger.startY) >= SLOP) pressFinger();
      } else if (finger.onPicture) {
        reportPointer(at.x, at.y, 1);
      }
    }
  }

  function fingerUp(event, cancelled) {
    if (!fingers.delete(event.pointerId)) return;
    if (pinch !== null) {
      if (fingers.size < 2) pinch = null;
    } else if (finger !== null && event.pointerId === finger.id) {
      clearTimeout(finger.timer);
      if (finger.pressed) {
        if (finger.onPicture) reportPointer(event.clientX, event.clientY, 0);
      } else if (!cancelled) {
        if (finger.secondTap && switchView(finger.startX, finger.startY)) {
          lastTap = null;
        } else {
          if (finger.onPicture) {
            reportPointer(finger.startX, finger.startY, 1);
            reportPointer(finger.startX, finger.startY, 0);
          }
          lastTap = {time: performance.now(), x: finger.startX, y: finger.startY};
        }
      }
      finger = null;
    }
    if (fingers.size === 0) spent = false;
  }

  function listenToFingers() {
    stage.addEventListener('pointerdown', (event) => {
      if (event.pointerType !== 'touch') return;
      event.preventDefault();
      fingerDown(event);
    });
    stage.addEventListener('pointermove', (event) => {
      if (event.pointerType === 'touch') fingerMove(event);
    });
    stage.addEventListener('pointerup', (event) => {
      if (event.pointerType === 'touch') fingerUp(event, false);
    });
    stage.addEventListener('pointercancel', (event) => {
      if (event.pointerType === 'touch') fingerUp(event, true);
    });
  }

  // The program is there to ask: the picture is laid out from now on.
  function start() {
    ready = true;
    listenToMouse();
    listenToFingers();
    window.addEventListener('resize', place);
    document.addEventListener('fullscreenchange', place);
    place();
  }

  return {
    start,
    place,
    present,
    pictureContext,
    pictureBox,
    touchFirst,
    // For the page's tests: the program's picture as it stands, 640 × 480.
    picture: () => picture,
  };
})();
