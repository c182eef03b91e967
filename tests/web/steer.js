// SPDX-License-Identifier: MIT
// A player who tilts the phone to roll the ball to a target: it looks at the screen, finds
// the ball and the target by their colours and the walls as white, plans a way between the
// walls (widened by the ball's size) and tilts towards a point ahead on that way, braking
// as the ball gathers speed. Closed loop on what is drawn, so it needs no map and no
// knowledge of the level.
'use strict';
const { look, regions, COLOURS } = require('./lib');

const SCALE = 0.5;  // looks at half the CSS size
const CELL = 2;  // planning grid, pixels of the look

// The middle of every pixel near a colour (a piece drawn with a pattern falls apart into
// pieces as regions), or null when there are fewer than `minCount`. Pixels within `away.r`
// of `away` (the ball, whose shading comes near other pieces' colours) do not count.
function centroid(img, colour, tolerance, minCount, away = null) {
  let n = 0;
  let sx = 0;
  let sy = 0;
  for (let y = 0; y < img.height; y++) {
    for (let x = 0; x < img.width; x++) {
      const i = (y * img.width + x) * 4;
      if (away && Math.hypot(x - away.x, y - away.y) < away.r) continue;
      if (Math.abs(img.rgba[i] - colour[0]) <= tolerance &&
          Math.abs(img.rgba[i + 1] - colour[1]) <= tolerance &&
          Math.abs(img.rgba[i + 2] - colour[2]) <= tolerance) {
        n++;
        sx += x;
        sy += y;
      }
    }
  }
  return n >= minCount ? { x: sx / n, y: sy / n, count: n } : null;
}

function isWall(img, x, y) {
  const i = (y * img.width + x) * 4;
  return img.rgba[i] > 235 && img.rgba[i + 1] > 235 && img.rgba[i + 2] > 235;
}

// Free cells of the planning grid for a ball of radius r (pixels): Manhattan distance from
// any wall pixel more than r.
function freeGrid(img, r) {
  const w = Math.floor(img.width / CELL);
  const h = Math.floor(img.height / CELL);
  const dist = new Int32Array(w * h).fill(1e9);
  const queue = [];
  for (let y = 0; y < h; y++) {
    for (let x = 0; x < w; x++) {
      let wall = false;
      for (let dy = 0; dy < CELL && !wall; dy++) {
        for (let dx = 0; dx < CELL && !wall; dx++) wall = isWall(img, x * CELL + dx, y * CELL + dy);
      }
      if (wall) {
        dist[y * w + x] = 0;
        queue.push(y * w + x);
      }
    }
  }
  for (let head = 0; head < queue.length; head++) {
    const p = queue[head];
    const x = p % w;
    const y = (p - x) / w;
    for (const [nx, ny] of [[x - 1, y], [x + 1, y], [x, y - 1], [x, y + 1]]) {
      if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
      const q = ny * w + nx;
      if (dist[q] > dist[p] + 1) {
        dist[q] = dist[p] + 1;
        queue.push(q);
      }
    }
  }
  const need = Math.ceil(r / CELL);
  return { w, h, dist, free: (x, y) => x >= 0 && y >= 0 && x < w && y < h && dist[y * w + x] > need };
}

function plan(grid, from, to) {
  const { w, h } = grid;
  const start = Math.round(from.y / CELL) * w + Math.round(from.x / CELL);
  const goal = Math.round(to.y / CELL) * w + Math.round(to.x / CELL);
  const prev = new Int32Array(w * h).fill(-1);
  prev[start] = start;
  const queue = [start];
  for (let head = 0; head < queue.length && prev[goal] < 0; head++) {
    const p = queue[head];
    const x = p % w;
    const y = (p - x) / w;
    for (const [nx, ny] of [[x - 1, y], [x + 1, y], [x, y - 1], [x, y + 1], [x - 1, y - 1],
                            [x + 1, y + 1], [x - 1, y + 1], [x + 1, y - 1]]) {
      if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
      const q = ny * w + nx;
      if (prev[q] >= 0) continue;
      // The ball's own cell and the target's may sit close to a wall: always allowed.
      if (!grid.free(nx, ny) && q !== goal && Math.hypot(nx * CELL - from.x, ny * CELL - from.y) > 5) continue;
      prev[q] = p;
      queue.push(q);
    }
  }
  if (prev[goal] < 0) return null;
  const way = [];
  for (let p = goal; p !== start; p = prev[p]) way.push({ x: (p % w) * CELL, y: Math.floor(p / w) * CELL });
  return way.reverse();
}

function clearLine(grid, a, b) {
  const steps = Math.ceil(Math.hypot(b.x - a.x, b.y - a.y) / CELL);
  for (let i = 1; i < steps; i++) {
    const x = Math.round((a.x + (b.x - a.x) * i / steps) / CELL);
    const y = Math.round((a.y + (b.y - a.y) * i / steps) / CELL);
    if (!grid.free(x, y)) return false;
  }
  return true;
}

// Rolls the ball until `done(img)` answers true (the level is over) or `seconds` of real
// time pass. `targets` names the colours to reach, in order of preference: the first one on
// screen is steered to (the key while it lies there, then the exit).
async function steer(game, targets, done, { seconds = 60, log = () => {} } = {}) {
  const { page, motion } = game;
  let last = null;
  const started = Date.now();
  let lost = 0;
  while (Date.now() - started < seconds * 1000) {
    const t = Date.now();
    // Half size: the ball is still a dozen pixels across, and the look takes half as long.
    const img = await look(game, SCALE);
    const seen = Date.now();
    if (done(img)) {
      await motion.flat();
      return true;
    }
    const ball = regions(img, COLOURS.ball, 30, 8)[0];
    const r = ball ? Math.max(3, Math.sqrt(ball.count / Math.PI)) : 0;
    let target = null;
    for (const name of targets) {
      if (!ball) break;
      target = centroid(img, COLOURS[name], 40, 6, { x: ball.x, y: ball.y, r: 2 * r + 2 });
      if (target) break;
    }
    if (!ball || !target) {
      lost++;
      await motion.flat();
      await page.waitForTimeout(50);
      continue;
    }
    const vel = last ? { x: (ball.x - last.x) / ((t - last.t) / 1000), y: (ball.y - last.y) / ((t - last.t) / 1000) }
                     : { x: 0, y: 0 };
    const lag = last ? Math.min(0.4, (t - last.t) / 1000) : 0;
    last = { x: ball.x, y: ball.y, t };
    // Where the ball will be by the time this tilt arrives.
    const at = { x: ball.x + vel.x * lag * 0.5, y: ball.y + vel.y * lag * 0.5, count: ball.count };
    let grid = freeGrid(img, r + 1);
    let way = plan(grid, ball, target);
    if (!way) {
      grid = freeGrid(img, r * 0.6);
      way = plan(grid, ball, target) || [target];
    }
    if (!way.length) way = [target];  // already on the target's cell
    // The furthest point of the way in plain sight, not too far ahead.
    let aim = way[Math.min(way.length - 1, 2)];
    for (let i = 0; i < way.length && i * CELL < 45; i++) {
      if (clearLine(grid, ball, way[i])) aim = way[i];
    }
    const dx = aim.x - at.x;
    const dy = aim.y - at.y;
    const d = Math.hypot(dx, dy) || 1;
    // Slow enough that a look a few times a second keeps up with it.
    const speed = Math.min(65, 12 + d * 1.2);  // pixels of the look a second, along the way
    const want = { x: dx / d * speed, y: dy / d * speed };
    // Close part of the gap in speed over the next look: a tilt of 1 g speeds the ball up
    // by about 5 page widths a second, squared.
    const step = Math.min(0.5, Math.max(0.1, lag || 0.3));
    const perG = 5 * img.width;
    // The ball rolls against drag: holding a speed takes a steady tilt of its own, about
    // 1 g for every page width a second.
    const hold = img.width;
    let ax = want.x / hold + (want.x - vel.x) * 0.5 / (perG * step);
    let ay = want.y / hold + (want.y - vel.y) * 0.5 / (perG * step);
    const mag = Math.hypot(ax, ay);
    const cap = 0.2;
    if (mag > cap) {
      ax *= cap / mag;
      ay *= cap / mag;
    }
    log({ look: seen - t, think: Date.now() - seen, ball: [ball.x | 0, ball.y | 0], aim: [aim.x, aim.y], vel: [vel.x | 0, vel.y | 0], pull: [+ax.toFixed(2), +ay.toFixed(2)] });
    await motion.pull(ax, -ay);  // the screen's y runs down, the game's up
  }
  await motion.flat();
  return false;
}

module.exports = { steer };
