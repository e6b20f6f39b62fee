#!/bin/sh
# Builds the project and runs every test.
#   sh tools/test.sh                 the lints, the build, the test programs,
#                                    the unreached-code check and the server lists
#   sh tools/test.sh --sanitizers    the same, then the test programs once more in a
#                                    build with the sanitizers (what CI runs, .ci/run)
#   sh tools/test.sh --server-lists  only the server lists, on a build made before
#                                    (tools/stress_server_tests.sh runs them so beside a load)
# Each stage prints how long it took, and each build how much of its compiling
# the compiler cache served; the stages' times are printed again at the end,
# however the script ends, so that a slow stage is seen.
set -e
cd "$(dirname "$0")/.."
mode=${1:-}

times=$(mktemp /tmp/kalvor-stage-times.XXXXXX)
began=$(date +%s)
# minutes MM:SS of a number of seconds.
minutes() {
  printf '%d:%02d' $(($1 / 60)) $(($1 % 60))
}
# stage NAME COMMAND...: the command as a stage of the script, its time
# printed and kept for the summary; the stage's status is the command's.
stage() {
  stage_name=$1
  shift
  echo "== $stage_name"
  stage_start=$(date +%s)
  stage_status=0
  "$@" || stage_status=$?
  stage_took=$(($(date +%s) - stage_start))
  if [ "$stage_status" -eq 0 ]; then
    printf '%s\t%s\n' "$(minutes "$stage_took")" "$stage_name" >>"$times"
    echo "== $stage_name: $(minutes "$stage_took")"
  else
    printf '%s\t%s (FAILED)\n' "$(minutes "$stage_took")" "$stage_name" >>"$times"
    echo "== $stage_name: $(minutes "$stage_took"), FAILED"
  fi
  return "$stage_status"
}
# The stages' times, and the whole script's.
summary() {
  echo "Stage times (min:s):"
  sed 's/^/  /' "$times"
  echo "  $(minutes $(($(date +%s) - began)))	the whole run"
}

# cache_counts: "HITS MISSES UNCACHEABLE" of the compiler cache now (what
# ccache counted since its statistics were last zeroed), or nothing without
# ccache.
cache_counts() {
  command -v ccache >/dev/null 2>&1 || return 0
  ccache --print-stats | awk -F '\t' '
    $1 ~ /^(direct|preprocessed)_cache_hit$/ { hits += $2 }
    $1 == "cache_miss" { misses += $2 }
    $1 ~ /^(could_not_use_precompiled_header|could_not_use_modules|unsupported_.*|multiple_source_files|output_to_stdout|bad_compiler_arguments|compiler_produced_stdout|preprocessor_error)$/ { other += $2 }
    END { print hits + 0, misses + 0, other + 0 }'
}
# build NAME FOLDER [TARGET...]: the build of a configured folder as a stage,
# then how many of its compilations the compiler cache served (the counts
# are the cache's, so a build beside others on one cache counts theirs too).
build() {
  name=$1
  folder=$2
  shift 2
  before=$(cache_counts)
  set -- ${1:+--target} "$@"
  stage "$name" cmake --build "$folder" "$@"
  after=$(cache_counts)
  [ -n "$after" ] || { echo "   (no ccache: every file was compiled)"; return 0; }
  echo "$before $after" | awk '{
    hits = $4 - $1; misses = $5 - $2; other = $6 - $3; all = hits + misses + other
    printf "   ccache served %d of %d compilations (%d %%); %d compiled, %d it could not cache\n",
      hits, all, all ? 100 * hits / all : 0, misses, other }'
}

# The stages' times are printed however the script ends; the lists' servers
# still running are stopped (server_lists below names them in $logs).
logs=""
finish() {
  if [ -n "$logs" ]; then
    for s in "$logs"/*.server; do [ -f "$s" ] && sh tools/pgtest.sh stop "$(cat "$s")"; done
    rm -rf "$logs"
  fi
  summary
  rm -f "$times"
}
trap finish EXIT

# unused_check FOLDER: every function of src/ is reached from the program or
# mkdata, not from the tests (or the benchmarks) alone, but for those
# tools/unused-allowed.txt lists: the seams the tests steer the program by and
# the operations no screen calls yet. With no list the same build must fail
# (the seams are there), so that the check is seen to catch a function no
# list names.
unused_check() {
  sh tools/check_unused.sh "$1" || return 1
  if sh tools/check_unused.sh "$1" /dev/null >/dev/null; then
    echo "tools/check_unused.sh passed with no list of allowed functions: it catches nothing"
    return 1
  fi
}

# The test programs run side by side, as many as the machine has cores: each
# works in a folder of its own.
run_tests() {
  QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j"$(nproc)"
}
# The same in the sanitizer build: a leak, a use after its end, undefined
# behaviour or a failed assertion ends the program.
run_sanitized_tests() {
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions=$(pwd)/tools/lsan.supp \
  QT_QPA_PLATFORM=offscreen ctest --test-dir build-asan --output-on-failure -j"$(nproc)"
}

# The information-base tests, the demo month, the month change and the
# screens' refused saves once more against throw-away PostgreSQL servers
# (tools/pgtest.sh). Several of these lists stop, kill or hang the server
# they run against, so each list has a server of its own, and the lists run
# side by side, each program once (its working folder is its own), each
# list's output in a log of its own, printed when the list fails.
# Without a server these are skipped; every other test has run.
# A list that has not ended within $KALVOR_SERVER_LIST_BOUND seconds (by
# default 1,200, twice what ctest gives a whole test program) is stopped and
# fails with its log, the other lists running on: a hung list does not hold
# the run until CI's own limit ends it unexplained.
server_lists() {
  logs=$(mktemp -d /tmp/kalvor-server-tests.XXXXXX)
  # A list's server is named in $logs/NAME.server while it runs; whatever is
  # still running when the script ends, however it ends, is stopped.
  if ! server=$(sh tools/pgtest.sh start); then
    echo "The PostgreSQL server could not be started: the server tests were skipped."
    return 0
  fi
  echo "$server" >"$logs/infobase.server" # the first list takes the server that showed they can run
  export PGUSER=kalvor QT_QPA_PLATFORM=offscreen
  bound=${KALVOR_SERVER_LIST_BOUND:-1200}

  # server_list NAME PROGRAM FILTER: the program's tests of the filter
  # against a server of their own, into $logs/NAME.log, within the bound; the
  # server is stopped after them. The list's exit status.
  server_list() {
    if [ ! -f "$logs/$1.server" ] && ! sh tools/pgtest.sh start >"$logs/$1.server" 2>"$logs/$1.log"; then
      rm -f "$logs/$1.server"
      return 1
    fi
    status=0
    KALVOR_TEST_SERVER=$(cat "$logs/$1.server") timeout -k 30 "$bound" \
      build/tests/"$2" --gtest_filter="$3" >>"$logs/$1.log" 2>&1 || status=$?
    [ "$status" -ne 124 ] && [ "$status" -ne 137 ] ||
      echo "The list did not end within $bound s: stopped." >>"$logs/$1.log"
    sh tools/pgtest.sh stop "$(cat "$logs/$1.server")"
    rm -f "$logs/$1.server"
    return $status
  }

  # The lists hold leases and bounds of a few seconds that a starved
  # machine could pass: at most one list runs for each two cores, the
  # longest first; each list is waited for and its status read, any failed
  # list failing the script.
  at_once=$(($(nproc) / 2))
  [ "$at_once" -ge 1 ] || at_once=1
  pids=""
  failed=""
  # await JOB: waits for the list of JOB (pid:name), says how it went and
  # how long it took, and takes it off the running ones.
  await() {
    pids=$(echo "$pids" | tr ' ' '\n' | grep -vx "$1" | tr '\n' ' ')
    pids=${pids% }
    name=${1#*:}
    if wait "${1%%:*}"; then
      took=$(($(date +%s) - $(cat "$logs/$name.start")))
      echo "Server tests of $name ($(minutes "$took")): $(grep -E '^\[(==========\] .* ran|  PASSED  \])' "$logs/$name.log" | tr '\n' ' ')"
    else
      took=$(($(date +%s) - $(cat "$logs/$name.start")))
      echo "Server tests of $name FAILED ($(minutes "$took")):"
      # The failed tests' own lines, each from its start to its end, then
      # the log's last lines (the summary, or a crash): the passing tests
      # of a long list would hide them.
      awk '/^\[ RUN      \]/ { test = "" }
           { test = test $0 "\n" }
           /^\[       OK \]/ { test = "" }
           /^\[  FAILED  \] .*\(/ { printf "%s", test; test = "" }' "$logs/$name.log"
      echo "..."
      tail -n 12 "$logs/$name.log"
      failed="$failed $name"
    fi
    printf '%s\t  server list %s\n' "$(minutes "$took")" "$name" >>"$times"
  }
  # Waits until fewer than $1 lists run: the first to end is taken.
  await_fewer() {
    while [ "$(echo "$pids" | wc -w)" -ge "$1" ]; do
      for job in $pids; do
        kill -0 "${job%%:*}" 2>/dev/null || { await "$job"; break; }
      done
      [ "$(echo "$pids" | wc -w)" -lt "$1" ] || sleep 1
    done
  }
  run_list() {
    await_fewer "$at_once"
    date +%s >"$logs/$1.start"
    server_list "$@" &
    pids="${pids:+$pids }$!:$1"
  }
  run_list payroll test_payroll \
    'SlowNetwork.*:ServerSetup.*:DemoMonth*:StoredResults.*:ServerStop.*:MonthChangeTest.AFailureHalfway*:MonthChangeTest.AConnectionKilled*:MonthChangeTest.TheServerBase*:MonthChangeTest.AServerCopy*:MonthChangeTest.ARefusal*:MonthChangeTest.ABaseThatMoved*:CalcRefusal.ARunWhoseServerSession*:CalcRefusal.AStoreRefused*:CalcRefusal.ABaseThatMoved*:ServerStatements.*'
  run_list infobase test_infobase 'Db*:Server*'
  run_list shell test_shell 'UiStartup.OnAServer*:ServerStop.*'
  run_list masterdata test_masterdata 'ServerCard.*:UiRecordCard.AFailedSave*:UiRefTables.RefusedSaves*'
  run_list entries test_entries 'CurnuNuScreen.ARefusedSave*:ServerDoubt.*'
  run_list exchange test_exchange 'ServerExports.*'
  await_fewer 1
  if [ -n "$failed" ]; then
    echo "The server tests failed:$failed"
    return 1
  fi
}

if [ "$mode" = --server-lists ]; then
  stage "server lists" server_lists
  exit 0
fi

stage "packages (tools/setup.sh)" sh tools/setup.sh --tests
# Every src/ folder includes only its own layer and the layers below it.
stage "lint: tools/check_includes.sh" sh tools/check_includes.sh
# The rules over the sources no compiler checks: books reached by their
# numbers, no slot arithmetic, tables named by their declarations, pay-kind codes
# by their names, every file written through SavedFile, every input made with
# its kind.
stage "lint: tools/check_sources.sh" sh tools/check_sources.sh

# The test builds compile each target's files eight to a unit (KALVOR_UNITY:
# a clean build takes a third of the time); build-unused compiles every file
# of src/ alone, so a file that does not include what it uses still fails.
stage "configure build" cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKALVOR_UNITY=ON
build "build" build
stage "ctest (build)" run_tests

# The unreached-code check reads a build of its own: the two programs alone,
# unoptimised, with their linker maps (tools/check_unused.sh says why no
# other build can stand in for it).
stage "configure build-unused" sh tools/check_unused.sh --configure-only build-unused
build "build-unused (the unreached-code check's own)" build-unused kalvor mkdata
stage "unused check" unused_check build-unused
# That build made the program alone, as README's first command does: its
# working folder holds every file the program's screens read there.
stage "working folder of the program's build" env KALVOR_WORKING_FOLDER="$(pwd)/build-unused/data" QT_QPA_PLATFORM=offscreen \
  build/tests/test_app --gtest_filter='WorkingFolder.*'

stage "server lists" server_lists

if [ "$mode" = --sanitizers ]; then
  # Debug (no optimisation) with AddressSanitizer, UndefinedBehaviorSanitizer
  # and Qt's assertions on; warnings fail it as they fail the build. Built
  # once, with its test programs, eight files to a unit and line tables only
  # (-g1: a sanitizer's report still names each function, file and line).
  sanitize="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
  stage "configure build-asan" cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DKALVOR_BENCHMARKS=OFF -DKALVOR_UNITY=ON -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
    -DCMAKE_CXX_FLAGS="$sanitize -DQT_FORCE_ASSERTS" -DCMAKE_EXE_LINKER_FLAGS="$sanitize"
  build "build-asan (sanitizers)" build-asan
  stage "ctest (build-asan)" run_sanitized_tests
fi
