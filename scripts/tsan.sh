#!/usr/bin/env bash
# Builds OKTU with ThreadSanitizer (build-tsan/) and runs the window and end-to-end tests under
# it, with the suppressions for Debian's Qt and PulseAudio libraries (tests/tsan/qt.supp).
# Any report fails the run. Extra arguments go to ctest (for example -R test_module_task).
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen
export TSAN_OPTIONS="suppressions=$PWD/tests/tsan/qt.supp:halt_on_error=1:second_deadlock_stack=1"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOKTU_SANITIZE=thread \
  -DOKTU_BENCH=OFF >/dev/null
cmake --build build-tsan -j "$(nproc)"
ctest --test-dir build-tsan --output-on-failure --timeout 900 \
  -R '^(test_window|test_fields|test_image_commands|test_module_commands|test_module_task|test_sound_import|test_waveform_strip|test_playback|test_audio_sink|test_user_texts|smoke_window|test_backend_sim|test_window_sim|test_doctor_sim)$' "$@"
