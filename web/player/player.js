'use strict';
// Plays the one video named by the query and reports its playback to the app.
//   ?p=youtube&id=<id>   through the YouTube IFrame Player API
//   ?p=tiktok&id=<id>    through the TikTok embed player v1 and its postMessage interface
//   ?p=video&src=<url>   through an HTML5 video; hls.js plays .m3u8 where the engine cannot
//   ?p=warm              nothing: readies media playback for the pages that follow it in the
//                        same renderer (the app's spare page), reports nothing, and marks the
//                        body data-media="ready" once done
// Any of them may add &start=<whole seconds>: the video starts there (YouTube's start player
// variable, TikTok's seekTo once its player is ready, the video's currentTime).
// Reports go to window.DP.postMessage as {"dp":true,"type":"..."}: "ready" once the player
// takes commands, "playing", "paused", "ended", "tick:<seconds>" about once a second while
// playing, "duration:<seconds>" when the player learns the video's length (and again if it
// changes), and at most one "error:<reason>" when the video cannot be played, where <reason>
// is one of:
//   unavailable        the video does not exist, was removed or is private (or not found)
//   embedding_refused  its owner or the platform does not let it play inside other apps
//   format             the video's format cannot be played here (for a file, the engine's
//                      word: a file its server does not have looks the same to it)
//   http_<status>      a stream's server answered with that error status (hls.js reads it
//                      where the server lets the page read its answers)
//   network            the video or its player could not be fetched in time, or its
//                      player's frame could not be reached at all (told at once)
//   bad_query          the page was asked for something it cannot play
//   autoplay_refused   the engine refused to start playback, even muted
// What each player's own failures become:
//   YouTube (onError)            2 bad_query; 5 format; 100 unavailable; 101, 150, 152, 153
//                                embedding_refused (153, and 152 in the wild, when the embed
//                                request did not say who embeds); any other code unavailable;
//                                a start refused with sound (onAutoplayBlocked): muted retries,
//                                then autoplay_refused
//   TikTok (onPlayerError, and   1001 unavailable; 2001 network; 3001 format; 3002 (autoplay
//   its older name onError)      blocked): muted retries, then autoplay_refused; any other
//                                code unavailable
//   files and HLS                the media element's error: network for MEDIA_ERR_NETWORK,
//                                else format; hls.js's: the error status it saw, a playlist it
//                                could not read as format, its other network errors as network
//                                (a server that does not let the page read it among them). The
//                                app asks the server what lies behind format and network.
// After an error the page reports nothing more. The app drives the player through
// window.dp.play(), pause(), seekBy(seconds), seekTo(seconds), setRate(rate) and toggleMute(),
// defined as soon as the player takes commands; TikTok's embed player has no speed, so there
// setRate is not defined.
(() => {
  const stage = document.getElementById('stage');
  // A player whose script, or whose first sign of life, has not come by then is unreachable.
  const readyLimit = 10000;
  // Starting muted when refused with sound, then again: past this, the engine will not play.
  const autoplayTries = 3;

  let failed = false;

  function post(type) {
    if (!failed && window.DP) window.DP.postMessage(JSON.stringify({ dp: true, type }));
  }

  // Reports the first failure only; everything after it is silent.
  function fail(reason) {
    if (failed) return;
    post('error:' + reason);
    failed = true;
    clearTimeout(readyTimer);
  }

  let readyTimer = 0;
  let answered = false;
  function awaitReady() {
    readyTimer = setTimeout(() => fail('network'), readyLimit);
  }
  function ready() {
    answered = true;
    clearTimeout(readyTimer);
  }

  // A frame that the engine could not load at all (no route to its server, no such name, the
  // connection refused) shows the engine's own error page, and nothing tells this page so. The
  // same request made from here fails at once then: that failure is the frame's. Whatever a
  // server that can be reached answers stays opaque, and is left to the player and the ready
  // limit.
  function failIfUnreachable(address) {
    fetch(address, { method: 'HEAD', mode: 'no-cors', credentials: 'omit', cache: 'no-store' })
      .catch(() => {
        if (!answered) fail('network');
      });
  }

  // Reports each change of state once; ticks run only while playing.
  function reporter(position) {
    let state = '';
    let ticks = 0;
    return (next) => {
      if (next === state || failed) return;
      state = next;
      clearInterval(ticks);
      if (next === 'playing') {
        ticks = setInterval(() => post('tick:' + (Number(position()) || 0).toFixed(1)), 1000);
      }
      post(next);
    };
  }

  // Tells the video's length once known, and again when it changes by a second or more.
  function durationReporter() {
    let told = 0;
    return (seconds) => {
      if (!Number.isFinite(seconds) || seconds <= 0 || Math.abs(seconds - told) < 1) return;
      told = seconds;
      post('duration:' + seconds.toFixed(1));
    };
  }

  function loadScript(src, onload) {
    const script = document.createElement('script');
    script.src = src;
    script.onload = onload;
    script.onerror = () => fail('network');
    document.head.append(script);
  }

  function playYouTube(id, start) {
    const target = document.createElement('div');
    stage.append(target);
    const states = { 1: 'playing', 2: 'paused', 0: 'ended' };  // YT.PlayerState values
    // onError codes: 2 a bad parameter, 5 an HTML5 player error, 100 not found or private,
    // 101 and 150 embedding not allowed, 152 and 153 no embedder identity with the request.
    const errors = { 2: 'bad_query', 5: 'format', 100: 'unavailable', 101: 'embedding_refused',
                     150: 'embedding_refused', 152: 'embedding_refused',
                     153: 'embedding_refused' };
    let refusals = 0;
    const tellDuration = durationReporter();
    window.onYouTubeIframeAPIReady = () => {
      const report = reporter(() => player.getCurrentTime());
      // The origin names the embedder to YouTube, which refuses anonymous embeds.
      const playerVars = { autoplay: 1, playsinline: 1, origin: location.origin };
      if (start) playerVars.start = start;
      const player = new YT.Player(target, {
        videoId: id,
        playerVars,
        events: {
          onReady: () => {
            ready();
            window.dp = {
              play: () => player.playVideo(),
              pause: () => player.pauseVideo(),
              seekBy: (seconds) => player.seekTo(Math.max(0, player.getCurrentTime() + seconds), true),
              seekTo: (seconds) => player.seekTo(seconds, true),
              // The nearest of the rates this video offers.
              setRate: (rate) => player.setPlaybackRate(player.getAvailablePlaybackRates()
                .reduce((best, offered) => (Math.abs(offered - rate) < Math.abs(best - rate) ? offered : best), 1)),
              toggleMute: () => (player.isMuted() ? player.unMute() : player.mute()),
            };
            post('ready');
            tellDuration(player.getDuration());
          },
          onStateChange: ({ data }) => {
            tellDuration(player.getDuration());
            if (states[data]) report(states[data]);
          },
          onError: ({ data }) => fail(errors[data] || 'unavailable'),
          // The engine refused to start with sound: start muted instead, a few times at most.
          onAutoplayBlocked: () => {
            if (++refusals > autoplayTries) {
              fail('autoplay_refused');
              return;
            }
            player.mute();
            player.playVideo();
          },
        },
      });
    };
    awaitReady();
    loadScript('https://www.youtube.com/iframe_api');
  }

  function playTikTok(id, start) {
    const origin = 'https://www.tiktok.com';
    const frame = document.createElement('iframe');
    frame.src = `${origin}/player/v1/${id}?autoplay=1&loop=0&rel=0`;
    frame.allow = 'autoplay; fullscreen; encrypted-media; picture-in-picture';
    stage.append(frame);
    failIfUnreachable(frame.src);
    // Sent to the frame whatever its origin ("*"): the commands carry nothing private.
    const command = (type, value) =>
      frame.contentWindow.postMessage({ type, value, 'x-tiktok-player': true }, '*');
    const states = { 1: 'playing', 2: 'paused', 0: 'ended' };  // onStateChange values
    // onPlayerError codes (onError carries the same); 3002, autoplay blocked, is retried muted.
    const errors = { 1001: 'unavailable', 2001: 'network', 3001: 'format' };
    const autoplayBlocked = 3002;
    // Where its player last said it is: nothing said, the beginning.
    let position = 0;
    let muted = false;
    let refusals = 0;
    const report = reporter(() => position);
    const tellDuration = durationReporter();
    // The player's frame, or a frame nested in it: a window whose chain of parents reaches it.
    const inPlayerFrame = (source) => {
      for (let at = source; at; at = at.parent) {
        if (at === frame.contentWindow) return true;
        if (at === at.parent) return false;
      }
      return false;
    };
    const playerFailed = (value) => {
      const code = Number(value && typeof value === 'object' ? value.code : value);
      if (code !== autoplayBlocked) {
        fail(errors[code] || 'unavailable');
      } else if (++refusals > autoplayTries) {
        fail('autoplay_refused');
      } else {
        // The engine refused to start with sound: start muted instead, a few times at most.
        muted = true;
        command('mute');
        command('play');
      }
    };
    window.addEventListener('message', ({ source, origin: sender, data }) => {
      // Only TikTok speaks for the video, and only from its player: a page of another origin
      // that the frame was sent to, or a TikTok window elsewhere, does not.
      if (sender !== origin || !inPlayerFrame(source)) return;
      if (!data || data['x-tiktok-player'] !== true) return;
      if (data.type === 'onPlayerReady') {
        ready();
        window.dp = {
          play: () => command('play'),
          pause: () => command('pause'),
          seekBy: (seconds) => command('seekTo', Math.max(0, position + seconds)),
          seekTo: (seconds) => command('seekTo', seconds),
          toggleMute: () => {
            muted = !muted;
            command(muted ? 'mute' : 'unMute');
          },
        };
        if (start) command('seekTo', start);
        post('ready');
      } else if (data.type === 'onStateChange' && states[data.value]) {
        report(states[data.value]);
      } else if (data.type === 'onCurrentTime' && data.value) {
        position = data.value.currentTime;
        tellDuration(Number(data.value.duration));
      } else if (data.type === 'onMute') {
        muted = Boolean(data.value);
      } else if (data.type === 'onPlayerError' || data.type === 'onError') {
        playerFailed(data.value);
      }
    });
    awaitReady();
  }

  function playFile(src, start) {
    const video = document.createElement('video');
    video.controls = true;
    video.playsInline = true;
    stage.append(video);
    const report = reporter(() => video.currentTime);
    const tellDuration = durationReporter();
    video.addEventListener('loadedmetadata', () => {
      ready();
      if (start && start < video.duration) video.currentTime = start;
    });
    video.addEventListener('durationchange', () => tellDuration(video.duration));
    let started = false;
    video.addEventListener('playing', () => {
      started = true;
      report('playing');
    });
    // At its end a video pauses before it ends: only "ended" is reported then. A video that
    // fails to load pauses too, before it has ever played: its error says what happened.
    video.addEventListener('pause', () => {
      if (started && !video.ended) report('paused');
    });
    video.addEventListener('ended', () => report('ended'));
    // The engine calls a missing file, and an unreachable one, a format it cannot play; the
    // page cannot read what a server of another origin answered without CORS, so the app,
    // which can, asks the server which it is.
    video.addEventListener('error', () => {
      const error = video.error;
      if (!error || error.code === MediaError.MEDIA_ERR_ABORTED) return;
      fail(error.code === MediaError.MEDIA_ERR_NETWORK ? 'network' : 'format');
    });
    let refusals = 0;
    const play = () => video.play().catch((error) => {
      if (error.name !== 'NotAllowedError') return;
      // The engine refused to start with sound: start muted instead, a few times at most.
      if (++refusals > autoplayTries) {
        fail('autoplay_refused');
        return;
      }
      video.muted = true;
      play();
    });
    window.dp = {
      play,
      pause: () => {
        video.pause();
        // Asked before it ever played, the pause is said here: its pause event is not.
        if (!started) report('paused');
      },
      seekBy: (seconds) => {
        video.currentTime = Math.max(0, video.currentTime + seconds);
      },
      seekTo: (seconds) => {
        video.currentTime = seconds;
      },
      // A new source plays at the default rate: both are set, so that it holds for hls.js's.
      setRate: (rate) => {
        video.defaultPlaybackRate = rate;
        video.playbackRate = rate;
      },
      toggleMute: () => {
        video.muted = !video.muted;
      },
    };
    post('ready');

    awaitReady();
    const isHls = new URL(src).pathname.toLowerCase().endsWith('.m3u8');
    if (!isHls || video.canPlayType('application/vnd.apple.mpegurl')) {
      video.src = src;
      play();
      return;
    }
    loadScript('player/hls.min.js', () => {
      if (!Hls.isSupported()) {
        fail('format');
        return;
      }
      const hls = new Hls();
      hls.on(Hls.Events.MANIFEST_PARSED, play);
      // Playlists that came but could not be read.
      const unreadable = [Hls.ErrorDetails.MANIFEST_PARSING_ERROR, Hls.ErrorDetails.LEVEL_PARSING_ERROR,
                          Hls.ErrorDetails.LEVEL_EMPTY_ERROR];
      hls.on(Hls.Events.ERROR, (event, data) => {
        if (!data.fatal) return;
        const status = Number(data.response && data.response.code) || 0;
        if (status >= 400 && status < 600) {
          fail('http_' + status);
        } else if (data.type === Hls.ErrorTypes.NETWORK_ERROR && !unreadable.includes(data.details)) {
          fail('network');
        } else {
          fail('format');
        }
      });
      hls.loadSource(src);
      hls.attachMedia(video);
    });
  }

  function webAddress(text) {
    try {
      const url = new URL(text);
      return url.protocol === 'http:' || url.protocol === 'https:' ? url.href : '';
    } catch {
      return '';
    }
  }

  // A run's first video waits for the engine to start its media pipeline. A tenth of a second
  // of silence (16-bit mono PCM, made here) is loaded far enough to play through, never played,
  // and let go, so that the first real video finds the pipeline started.
  function warmMedia() {
    const rate = 8000;
    const bytes = 2 * rate / 10;
    const wav = new DataView(new ArrayBuffer(44 + bytes));
    const ascii = (at, text) => [...text].forEach((c, i) => wav.setUint8(at + i, c.charCodeAt(0)));
    ascii(0, 'RIFF');
    wav.setUint32(4, 36 + bytes, true);
    ascii(8, 'WAVEfmt ');
    wav.setUint32(16, 16, true);        // the format chunk's size
    wav.setUint16(20, 1, true);         // PCM
    wav.setUint16(22, 1, true);         // one channel
    wav.setUint32(24, rate, true);
    wav.setUint32(28, 2 * rate, true);  // bytes per second
    wav.setUint16(32, 2, true);         // bytes per sample frame
    wav.setUint16(34, 16, true);        // bits per sample
    ascii(36, 'data');
    wav.setUint32(40, bytes, true);     // silence: the samples stay 0
    const source = URL.createObjectURL(new Blob([wav.buffer], { type: 'audio/wav' }));
    const media = document.createElement('video');
    media.muted = true;
    media.preload = 'auto';
    media.addEventListener('canplaythrough', () => {
      media.removeAttribute('src');
      media.load();
      URL.revokeObjectURL(source);
      document.body.dataset.media = 'ready';
    }, { once: true });
    media.src = source;
  }

  // Says it on the page too, in plain text, for whoever looks at it.
  function refuse() {
    const line = document.createElement('p');
    line.className = 'refused';
    line.textContent = 'This address names no video this player can play.';
    stage.append(line);
    fail('bad_query');
  }

  const query = new URLSearchParams(location.search);
  const id = query.get('id') || '';
  // Whole seconds; anything else starts at the beginning.
  const start = /^[0-9]{1,9}$/.test(query.get('start')) ? Number(query.get('start')) : 0;
  switch (query.get('p')) {
    case 'youtube':
      if (/^[A-Za-z0-9_-]+$/.test(id)) playYouTube(id, start);
      else refuse();
      break;
    case 'tiktok':
      if (/^[0-9]+$/.test(id)) playTikTok(id, start);
      else refuse();
      break;
    case 'video': {
      const src = webAddress(query.get('src'));
      if (src) playFile(src, start);
      else refuse();
      break;
    }
    case 'warm':
      warmMedia();
      break;
    default:
      refuse();
  }
})();
