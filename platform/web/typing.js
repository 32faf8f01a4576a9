// Typing on a touch screen. A phone shows its keyboard only for a text
// input of the page's own, so a program's page whose program takes typed
// text (data-takes-tab on #page) offers a Keyboard button there: it puts the
// focus in an input kept out of sight (#typing), and what is typed into it
// goes to the program as the keys that would type it on the page, the input
// emptied again each time. Emscripten puts this file in front of its own
// script, after glue.js; the game's page has no such button, and there
// nothing here runs.

(() => {
  const page = document.getElementById('page');
  const button = document.getElementById('keyboard');
  const input = document.getElementById('typing');
  if (!button || !input || !BrimsettView.touchFirst || page.dataset.takesTab !== 'yes') return;

  // The input always holds this one character, with the caret after it, so
  // that a Backspace has something to take out: a screen keyboard tells an
  // input of the keys it types only by what they do to the input's text.
  const KEPT = '\u00a0';

  // The key's two names go where the program reads them (page.cpp), each
  // cut to 31 bytes and ended with a zero byte.
  const encoder = new TextEncoder();
  function putName(which, name) {
    const bytes = encoder.encode(name).subarray(0, 31);
    const at = Module._page_typed_key_name(which);
    HEAPU8.set(bytes, at);
    HEAPU8[at + bytes.length] = 0;
  }
  function press(code, key, shift = false) {
    putName(0, code);
    putName(1, key);
    Module._page_typed_key(shift ? 1 : 0);
  }

  function keep() {
    input.value = KEPT;
    input.setSelectionRange(KEPT.length, KEPT.length);
  }

  // What the input holds beyond the kept character was typed; the kept
  // character gone is a Backspace (text that replaced it comes after it).
  function takeTyped() {
    let typed = input.value;
    if (typed.startsWith(KEPT)) {
      typed = typed.slice(KEPT.length);
    } else {
      press('Backspace', 'Backspace');
    }
    for (const character of typed) {
      if (character === '\n') press('Enter', 'Enter');
      else press('', character);
    }
    keep();
  }

  // A word a keyboard is still composing is taken once it is done.
  input.addEventListener('input', (event) => {
    if (!event.isComposing) takeTyped();
  });
  input.addEventListener('compositionend', takeTyped);

  // Keys that type nothing (Enter, Tab, the arrows, Delete ... from a
  // keyboard that names them) go to the program as they come; the
  // browser's shortcuts stay the browser's.
  input.addEventListener('keydown', (event) => {
    if (event.ctrlKey || event.altKey || event.metaKey) return;
    if (event.key.length === 1 || event.key === 'Unidentified' || event.key === 'Process') return;
    event.preventDefault();
    press(event.code, event.key, event.shiftKey);
  });

  button.hidden = false;
  button.addEventListener('click', () => {
    keep();
    input.focus();
  });
})();
