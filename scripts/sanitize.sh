#!/usr/bin/env bash
# Builds the whole project with AddressSanitizer (leak detection on) and UndefinedBehaviorSanitizer into
# build-asan/ (override with ASAN_BUILD_DIR) and runs every test through CTest. Any report fails the test
# that raised it. Reports that are Qt's own are suppressed in scripts/sanitize/, each with its reason.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
dir=${ASAN_BUILD_DIR:-build-asan}
supp="$PWD/scripts/sanitize"
jobs=${JOBS:-$(nproc)}

# The options are exported before the build too: test discovery runs every test program once.
# The application installs its own handler of fatal signals, which logs and ends the process without a
# word from AddressSanitizer: a fault is reported by the sanitizer, with its stack, unless a test is about
# that handler.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:check_initialization_order=1:allow_user_segv_handler=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$supp/ubsan.supp"
export LSAN_OPTIONS="suppressions=$supp/lsan.supp"

# GCC's maybe-uninitialized warning misfires under the sanitizers' instrumentation; it stays an error in
# the ordinary build. The vptr check of -fsanitize=undefined needs RTTI, which is on by default.
# Unoptimised, with line tables only: this build cannot share the ordinary build's cache and compiles in a
# fraction of the time that way, and the stacks still name every frame. Tests get three times the ordinary
# time-out. Benchmarks are left out: timings mean nothing under the sanitizers.
flags="-fsanitize=address,undefined -fno-omit-frame-pointer -Wno-maybe-uninitialized"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O0 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" -DPELLORIN_BUILD_BENCHMARKS=OFF \
    -DPELLORIN_TEST_TIMEOUT=900 "$@"
nice cmake --build "$dir" -j "$jobs"
# Sanitized tests take several times the memory of ordinary ones: half the cores run them.
test_jobs=${TEST_JOBS:-$(( (jobs + 1) / 2 ))}
# The report generator lays text out on pool threads, where Qt leaves its font caches behind; naming that
# leak takes the slow unwinder (Qt has no frame pointers), so those tests run apart with it.
slow='^ReportGenerator\.'
# The PDF preview's tests need suppressions of Qt's render thread that name Qt's thread constructors; a
# suppressed leak also hides all it reaches, so only these tests run with them.
pdf='^FilePreviewTest\.|ShellAccessibleNamesTest\.theWebVideoAndPreviewViewsNameEveryControl/'
pdf_supp="$(cd "$dir" && pwd)/lsan-pdf-preview.supp"
cat "$supp/lsan.supp" "$supp/pdf-preview.supp" >"$pdf_supp"
# The crash handlers' own tests install them and look at what the signals are set to.
handlers='^(CaughtExceptionTest|UncaughtException[A-Za-z]*|RealFaults/FatalSignalTest|FatalSignal|BrokenPipeTest)\.'
status=0
(cd "$dir" && ctest --output-on-failure -j "$test_jobs" --timeout 900 -E "$slow|$pdf|$handlers") || status=1
(cd "$dir" && ASAN_OPTIONS="${ASAN_OPTIONS/:allow_user_segv_handler=0/}" \
    ctest --output-on-failure -j "$test_jobs" --timeout 900 -R "$handlers") || status=1
(cd "$dir" && ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0" \
    ctest --output-on-failure -j "$test_jobs" --timeout 900 -R "$slow") || status=1
(cd "$dir" && LSAN_OPTIONS="suppressions=$pdf_supp" \
    ctest --output-on-failure -j "$test_jobs" --timeout 900 -R "$pdf") || status=1
exit $status
