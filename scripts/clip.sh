#!/usr/bin/env bash
# Turns the frames a run exported (squish --export-frames DIR) into a looping GIF and an MP4 to share:
#   scripts/clip.sh FRAMES_DIR OUTPUT [FPS] [WIDTH]
# writes OUTPUT.gif and OUTPUT.mp4. FPS is the rate the frames were made at (default 30, a run's --fps);
# WIDTH scales the clip, keeping its shape (default 360 pixels, so a GIF stays a few hundred KB).
set -euo pipefail

if [[ $# -lt 2 || $# -gt 4 ]]; then
  echo "usage: scripts/clip.sh FRAMES_DIR OUTPUT [FPS] [WIDTH]" >&2
  exit 2
fi
frames=$1
output=$2
fps=${3:-30}
width=${4:-360}
if [[ ! -f "$frames/frame_00001.png" ]]; then
  echo "clip: $frames holds no exported frames (frame_00001.png, ...); make them with squish --export-frames $frames" >&2
  exit 1
fi
"$(dirname "$0")/setup.sh" clip

input=(-loglevel error -y -framerate "$fps" -i "$frames/frame_%05d.png")
# One palette made for this clip, so the slime's shades survive the GIF's 256 colours.
ffmpeg "${input[@]}" \
  -vf "scale=$width:-2:flags=lanczos,split[a][b];[a]palettegen=max_colors=128:stats_mode=diff[p];[b][p]paletteuse=dither=bayer:bayer_scale=4:diff_mode=rectangle" \
  -loop 0 "$output.gif"
ffmpeg "${input[@]}" \
  -vf "scale=$width:-2:flags=lanczos" -c:v libx264 -pix_fmt yuv420p -crf 23 -movflags +faststart "$output.mp4"
echo "clip: wrote $output.gif ($(du -k "$output.gif" | cut -f1) KB) and $output.mp4 ($(du -k "$output.mp4" | cut -f1) KB)"
