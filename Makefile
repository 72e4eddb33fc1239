# Two commands on a fresh clone: `make run` and `make test`, each installing
# what it needs first (tools/install-deps). Reliability runs: `make sanitize` (the whole test suite
# under AddressSanitizer and UndefinedBehaviorSanitizer), `make fuzz-smoke`
# (about a minute per fuzz run) and `make fuzz` (FUZZ_SECONDS per run).
#
# Every target configures its build folder again before building: a configure
# that failed once (a package missing) is simply redone, and a package
# installed since is found.
BUILD ?= build
JOBS  ?= $(shell nproc 2>/dev/null || echo 2)

SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD     ?= build-fuzz
FUZZERS        := input_fuzzer dialog_fuzzer study_fuzzer
# The runs of the fuzzers: each fuzzer as it is, and the dialog fuzzer once
# more with the session's pictures drawn (--plots), which reaches the code of
# every picture and of the files they must not replace.
FUZZ_RUNS      := input_fuzzer dialog_fuzzer dialog_fuzzer_plots study_fuzzer
FUZZER_dialog_fuzzer_plots := dialog_fuzzer
FLAGS_dialog_fuzzer_plots  := --plots
FUZZ_SECONDS   ?= 1800
SMOKE_SECONDS  ?= 60
# A sanitizer report ends the run with a failure; leaks are reports too.
SANITIZER_ENV  := ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1 \
                  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# WERROR=ON makes every compiler warning an error (CI sets it).
WERROR ?= OFF
# A compiler cache, where the machine has one, makes a second build folder
# (a sanitizer build, another clone) reuse what an earlier build compiled.
CCACHE := $(shell command -v ccache 2>/dev/null)
# A new build folder is made for Ninja where the machine has it (one line of
# progress at a terminal instead of hundreds); a folder configured before
# keeps the generator it was made with.
NINJA := $(shell command -v ninja 2>/dev/null)
generator = $(if $(wildcard $(1)/CMakeCache.txt),,$(if $(NINJA),-G Ninja))
CONFIGURE = cmake -S . -B $(1) $(call generator,$(1)) -DCMAKE_BUILD_TYPE=Release \
            -DGREGORIAN_WERROR=$(WERROR) $(if $(CCACHE),-DCMAKE_CXX_COMPILER_LAUNCHER=$(CCACHE)) \
            --log-level=WARNING
# Make's own builds stay quiet about the folders they enter.
MAKEFLAGS += --no-print-directory

# A first build takes minutes: it is said before the compiler speaks. The
# times are those of two cores with nothing else running.
first_build = $(if $(wildcard $(1)),,@echo "$(2)")
RUN_NOTICE  := gregorian: first build of the program, about 2 minutes on two cores (later builds take seconds)
TEST_NOTICE := gregorian: first build of the program and its tests, about 5 minutes on two cores; the tests then take about 5 minutes
# Arguments for ctest: CTEST_ARGS='-LE slow' leaves the slow tests out.
CTEST_ARGS ?=

.PHONY: all build run test bench sanitize fuzz-build fuzz fuzz-smoke format-check clean

all: build

build:
	tools/install-deps run
	$(call CONFIGURE,$(BUILD))
	cmake --build $(BUILD) -j $(JOBS)

run:
	@tools/install-deps run
	$(call first_build,$(BUILD)/gregorian,$(RUN_NOTICE))
	@$(call CONFIGURE,$(BUILD))
	@cmake --build $(BUILD) -j $(JOBS) --target gregorian
	@./$(BUILD)/gregorian

test:
	@tools/install-deps test
	$(call first_build,$(BUILD)/gregorian_tests,$(TEST_NOTICE))
	@$(call CONFIGURE,$(BUILD)) -DBUILD_TESTING=ON
	@tools/run-tests $(BUILD) $(JOBS) $(CTEST_ARGS)

bench:
	tools/install-deps bench
	$(call CONFIGURE,$(BUILD)) -DGREGORIAN_BENCH=ON
	cmake --build $(BUILD) -j $(JOBS) --target gregorian_bench
	./$(BUILD)/gregorian_bench $(BENCH_ARGS)

sanitize:
	tools/install-deps sanitize
	$(call CONFIGURE,$(SANITIZE_BUILD)) -DBUILD_TESTING=ON -DGREGORIAN_SANITIZE=ON
	$(SANITIZER_ENV) tools/run-tests $(SANITIZE_BUILD) $(JOBS) $(CTEST_ARGS)

fuzz-build:
	tools/install-deps fuzz
	$(call CONFIGURE,$(FUZZ_BUILD)) -DCMAKE_CXX_COMPILER=clang++ -DGREGORIAN_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(FUZZERS)

# The dialog fuzzer also starts from what every transcript types: each
# tests/transcripts/<case>/input.txt is a seed, read where it lies.
comma := ,
empty :=
space := $(empty) $(empty)
TRANSCRIPT_INPUTS := $(wildcard tests/transcripts/*/input.txt)
SEEDS_dialog_fuzzer := $(if $(TRANSCRIPT_INPUTS),-seed_inputs=$(subst $(space),$(comma),$(TRANSCRIPT_INPUTS)))
SEEDS_dialog_fuzzer_plots := $(SEEDS_dialog_fuzzer)
# The study fuzzer also starts from the example study files.
EXAMPLE_STUDIES := $(wildcard examples/*.toml)
SEEDS_study_fuzzer := $(if $(EXAMPLE_STUDIES),-seed_inputs=$(subst $(space),$(comma),$(EXAMPLE_STUDIES)))

# Each run fuzzes from its fuzzer's committed seeds (read only) into a
# working corpus of its own; a crash, leak, timeout or sanitizer report
# fails. The progress lines go to a log beside the build; the end of it is
# shown, with the size of the corpus the run started from.
fuzzer_of = $(or $(FUZZER_$(1)),$(1))
define run_fuzzer
	mkdir -p $(FUZZ_BUILD)/corpus/$(1) $(FUZZ_BUILD)/artifacts/$(1)
	@echo "fuzzing $(1) for $(2) s (log: $(FUZZ_BUILD)/$(1).log)"
	@$(SANITIZER_ENV) ./$(FUZZ_BUILD)/$(call fuzzer_of,$(1)) $(FLAGS_$(1)) \
	  -max_total_time=$(2) -timeout=10 \
	  -rss_limit_mb=2048 -max_len=65536 -len_control=0 -print_final_stats=1 \
	  -artifact_prefix=$(FUZZ_BUILD)/artifacts/$(1)/ $(SEEDS_$(1)) \
	  $(FUZZ_BUILD)/corpus/$(1) fuzz/corpus/$(call fuzzer_of,$(1)) \
	  > $(FUZZ_BUILD)/$(1).log 2>&1 \
	  || { tail -n 100 $(FUZZ_BUILD)/$(1).log; exit 1; }
	@grep -E '^(INFO: seed corpus|Done|stat::)' $(FUZZ_BUILD)/$(1).log

endef

fuzz-smoke: fuzz-build
	$(foreach r,$(FUZZ_RUNS),$(call run_fuzzer,$(r),$(SMOKE_SECONDS)))

fuzz: fuzz-build
	$(foreach r,$(FUZZ_RUNS),$(call run_fuzzer,$(r),$(FUZZ_SECONDS)))

# The sources as clang-format (the settings in .clang-format) would write them.
format-check:
	tools/install-deps format
	git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD)
