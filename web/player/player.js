'use strict';
// Plays the one video named by the query and reports its playback to the app.
//   ?p=youtube&id=<id>   through the YouTube IFrame Player API
//   ?p=tiktok&id=<id>    through the TikTok embed player v1 and its postMessage interface
//   ?p=video&src=<url>   through an HTML5 video; hls.js plays .m3u8 where the engine cannot
// Reports go to window.DP.postMessage as {"dp":true,"type":"..."}: "playing", "paused",
// "ended", and "tick:<seconds>" about once a second while playing. The app drives the player
// through window.dp.play() and window.dp.pause(), defined as soon as the player takes commands.
// A query the page cannot serve leaves it black.
(() => {
  const stage = document.getElementById('stage');

  function post(type) {
    if (window.DP) window.DP.postMessage(JSON.stringify({ dp: true, type }));
  }

  // Reports each change of state once; ticks run only while playing.
  function reporter(position) {
    let state = '';
    let ticks = 0;
    return (next) => {
      if (next === state) return;
      state = next;
      clearInterval(ticks);
      if (next === 'playing') {
        ticks = setInterval(() => post('tick:' + (Number(position()) || 0).toFixed(1)), 1000);
      }
      post(next);
    };
  }

  function loadScript(src, onload) {
    const script = document.createElement('script');
    script.src = src;
    script.onload = onload;
    document.head.append(script);
  }

  function playYouTube(id) {
    const target = document.createElement('div');
    stage.append(target);
    const states = { 1: 'playing', 2: 'paused', 0: 'ended' };  // YT.PlayerState values
    window.onYouTubeIframeAPIReady = () => {
      const report = reporter(() => player.getCurrentTime());
      const player = new YT.Player(target, {
        videoId: id,
        playerVars: { autoplay: 1, playsinline: 1 },
        events: {
          onReady: () => {
            window.dp = { play: () => player.playVideo(), pause: () => player.pauseVideo() };
          },
          onStateChange: ({ data }) => {
            if (states[data]) report(states[data]);
          },
          // The engine refused to start with sound: start muted instead.
          onAutoplayBlocked: () => {
            player.mute();
            player.playVideo();
          },
        },
      });
    };
    loadScript('https://www.youtube.com/iframe_api');
  }

  function playTikTok(id) {
    const frame = document.createElement('iframe');
    frame.src = `https://www.tiktok.com/player/v1/${id}?autoplay=1&loop=0&rel=0`;
    frame.allow = 'autoplay; fullscreen; encrypted-media; picture-in-picture';
    stage.append(frame);
    // Sent to the frame whatever its origin ("*"): play and pause carry nothing private.
    const command = (type) =>
      frame.contentWindow.postMessage({ type, 'x-tiktok-player': true }, '*');
    const states = { 1: 'playing', 2: 'paused', 0: 'ended' };  // onStateChange values
    let position = 0;
    const report = reporter(() => position);
    window.addEventListener('message', ({ source, data }) => {
      // Only the player's own frame speaks for the video.
      if (source !== frame.contentWindow || !data || data['x-tiktok-player'] !== true) return;
      if (data.type === 'onPlayerReady') {
        window.dp = { play: () => command('play'), pause: () => command('pause') };
      } else if (data.type === 'onStateChange' && states[data.value]) {
        report(states[data.value]);
      } else if (data.type === 'onCurrentTime' && data.value) {
        position = data.value.currentTime;
      }
    });
  }

  function playFile(src) {
    const video = document.createElement('video');
    video.controls = true;
    video.playsInline = true;
    stage.append(video);
    const report = reporter(() => video.currentTime);
    video.addEventListener('playing', () => report('playing'));
    // At its end a video pauses before it ends: only "ended" is reported then.
    video.addEventListener('pause', () => {
      if (!video.ended) report('paused');
    });
    video.addEventListener('ended', () => report('ended'));
    const play = () => video.play().catch((error) => {
      // The engine refused to start with sound: start muted instead.
      if (error.name === 'NotAllowedError' && !video.muted) {
        video.muted = true;
        play();
      }
    });
    window.dp = { play, pause: () => video.pause() };

    const isHls = new URL(src).pathname.toLowerCase().endsWith('.m3u8');
    if (!isHls || video.canPlayType('application/vnd.apple.mpegurl')) {
      video.src = src;
      play();
      return;
    }
    loadScript('player/hls.min.js', () => {
      if (!Hls.isSupported()) return;
      const hls = new Hls();
      hls.on(Hls.Events.MANIFEST_PARSED, play);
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

  const query = new URLSearchParams(location.search);
  const id = query.get('id') || '';
  switch (query.get('p')) {
    case 'youtube':
      if (/^[A-Za-z0-9_-]+$/.test(id)) playYouTube(id);
      break;
    case 'tiktok':
      if (/^[0-9]+$/.test(id)) playTikTok(id);
      break;
    case 'video': {
      const src = webAddress(query.get('src'));
      if (src) playFile(src);
      break;
    }
  }
})();
