// Starts the machine's own Chromium headless, with WebGL 2 on the CPU.
import puppeteer from 'puppeteer-core';

// SwiftShader through ANGLE gives WebGL 2 without a GPU or a display. Asking for it outright
// (rather than letting Chromium fall back to it) keeps the deprecation warning of the automatic
// fallback out of the console.
export const GL_FLAGS = ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];

export function chromiumArgs(viewport) {
  // puppeteer adds --headless=new (for `headless: true`), --mute-audio and the like itself.
  const args = [
    `--window-size=${viewport.width},${viewport.height}`,
    ...GL_FLAGS,
  ];
  // Chromium will not start its sandbox as root (CI and containers run the test as root).
  if (typeof process.getuid === 'function' && process.getuid() === 0) args.push('--no-sandbox');
  return args;
}

export async function launchChromium(executablePath, viewport) {
  return puppeteer.launch({
    executablePath,
    headless: true,
    args: chromiumArgs(viewport),
    // A touch screen as well as the mouse: a phone's taps reach the game as fingers.
    defaultViewport: { ...viewport, deviceScaleFactor: 1, hasTouch: true },
    protocolTimeout: 180_000,
  });
}

// WebGL 2's version and renderer strings as the page sees them, or null without WebGL 2.
export async function webgl2Renderer(page) {
  return page.evaluate(() => {
    const gl = document.createElement('canvas').getContext('webgl2');
    if (!gl) return null;
    const info = gl.getExtension('WEBGL_debug_renderer_info');
    const renderer = info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : gl.getParameter(gl.RENDERER);
    const text = `${gl.getParameter(gl.VERSION)}; ${renderer}`;
    gl.getExtension('WEBGL_lose_context')?.loseContext();
    return text;
  });
}
