// What the page does around the game: the back button as the device's back key, sound unlocked by
// the first touch, the page's own overlays, and the test hook window.fivecasesState().
'use strict';

// SDL asks for this when it opens audio: browsers start an AudioContext suspended until the
// player touches the page, so resume it on the first touch, click or key.
function autoResumeAudioContext(context) {
  const events = ['touchend', 'pointerup', 'mousedown', 'keydown'];
  const resume = () => {
    if (context.state !== 'running') context.resume();
    if (context.state === 'running') events.forEach((e) => document.removeEventListener(e, resume, true));
  };
  events.forEach((e) => document.addEventListener(e, resume, true));
}

const fivecasesPage = {
  module: null,
  trapped: false,

  // The browser's back button or back gesture pops the extra history entry pushed here; that is
  // the back key, and the entry is pushed again for the next one.
  trapBackButton(module) {
    this.module = module;
    // After a reload the page already stands on its trap entry; a second one would hide the way out.
    if (!(history.state && history.state.fivecases === 'back-trap')) history.pushState({fivecases: 'back-trap'}, '');
    this.trapped = true;
    window.addEventListener('popstate', this.onPopState);
  },
  onPopState() {
    const page = fivecasesPage;
    if (!page.module) return;
    history.pushState({fivecases: 'back-trap'}, '');
    page.module._fivecases_back_key();
  },

  // The game ended (back on the main menu): let the browser go back where the player came from,
  // and leave a way to start again for a page that was opened straight from the home screen.
  gameEnded() {
    window.removeEventListener('popstate', this.onPopState);
    this.module = null;
    document.getElementById('ended').classList.remove('hidden');
    document.getElementById('play-again').onclick = () => location.reload();
    if (this.trapped) history.go(-2);
  },

  // fraction null hides the bar; caseNumber 0 is for the files every case shares.
  showWaiting(fraction, caseNumber = 0) {
    const veil = document.getElementById('waiting');
    if (fraction === null) {
      veil.classList.add('hidden');
      return;
    }
    veil.classList.remove('hidden');
    document.getElementById('waiting-note').textContent =
      caseNumber > 0 ? `Opening the files of case ${caseNumber}…` : 'Opening the case files…';
    document.getElementById('waiting-fill').style.width = Math.round(fraction * 100) + '%';
  },
};

document.addEventListener('contextmenu', (e) => e.preventDefault());
// Double-tap zoom and pull-to-refresh would move the picture under the player's finger.
document.addEventListener('touchmove', (e) => e.preventDefault(), {passive: false});
document.addEventListener('dblclick', (e) => e.preventDefault());

// The same report as scripted play's `state` command; each call takes the audio calls made since
// the previous one.
window.fivecasesState = () => {
  const module = fivecasesPage.module;
  if (!module) return null;
  return JSON.parse(module.UTF8ToString(module._fivecases_state()));
};
