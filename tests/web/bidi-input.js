'use strict';
// The two DevTools protocol input commands the replay sends (replay.js), carried out over WebDriver BiDi for a
// browser that speaks no DevTools protocol (Firefox): each finger a touch pointer of its own, keys as keys.
// Touches go in as BiDi actions of their own rather than through puppeteer's touchscreen, which rounds them to
// whole CSS pixels: a slow drag would then stand still in some frames, where the native run moves in every one.
class BidiInput {
  constructor(page) {
    this.page = page;
    this.fingers = new Map();
  }

  async send(method, params) {
    if (method === 'Input.dispatchTouchEvent') return this.touch(params);
    if (method === 'Input.dispatchKeyEvent') return this.key(params);
    throw new Error(`${method} has no BiDi counterpart here`);
  }

  act(id, actions) {
    return this.page.mainFrame().browsingContext.performActions([
      { type: 'pointer', id: `finger-${id}`, parameters: { pointerType: 'touch' }, actions },
    ]);
  }

  // The protocol names every finger still down in a start or a move, and the lifted ones in an end (none: all).
  async touch({ type, touchPoints }) {
    if (type === 'touchStart' || type === 'touchMove') {
      for (const { id, x, y } of touchPoints) {
        const finger = this.fingers.get(id);
        if (!finger) await this.act(id, [{ type: 'pointerMove', x, y }, { type: 'pointerDown', button: 0 }]);
        else if (finger.x !== x || finger.y !== y) await this.act(id, [{ type: 'pointerMove', x, y }]);
        this.fingers.set(id, { x, y });
      }
      return;
    }
    const lifted = type === 'touchEnd' && touchPoints.length > 0 ? touchPoints.map((point) => point.id) : [...this.fingers.keys()];
    for (const id of lifted) {
      if (!this.fingers.delete(id)) continue;
      await this.act(id, [{ type: 'pointerUp', button: 0 }]);
    }
  }

  async key({ type, key }) {
    if (type === 'keyUp') await this.page.keyboard.up(key);
    else await this.page.keyboard.down(key);
  }
}

module.exports = { BidiInput };
