# SPDX-License-Identifier: MIT
# The two quick-start commands:
#   make run    installs what is missing, builds, lists the current directory
#   make test   installs what is missing, builds, runs every test
# (plus a sanitizer build of the unit tests and a short run of every fuzz
# program over its corpus).
#   make fuzz   runs every fuzz program for FUZZ_SECONDS each

PACKAGES := cmake ninja-build g++ libgtest-dev libgmock-dev libncurses-dev tmux python3
BENCH_PACKAGES := libbenchmark-dev hyperfine time liburing-dev
BUILD := build
ASAN_BUILD := build-asan
FUZZ_BUILD := build-fuzz
FUZZ_PACKAGES := clang libclang-rt-14-dev
FUZZ_SECONDS ?= 60
# In `make test`: every corpus input, then this many seconds of fuzzing each.
FUZZ_CHECK_SECONDS ?= 4
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: run test build build-asan build-fuzz deps bench-deps fuzz-deps bench fuzz fuzz-check format clean

run: deps build
	@$(BUILD)/bin/lumalst $(ARGS)

test: deps build build-asan
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS) -L unit
	$(MAKE) fuzz-check

build:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS)

build-asan:
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLUMA_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)

build-fuzz:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMA_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets

fuzz: deps fuzz-deps build-fuzz
	fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

fuzz-check: deps fuzz-deps build-fuzz
	fuzz/run.sh --check $(FUZZ_BUILD) $(FUZZ_CHECK_SECONDS)

bench: deps bench-deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMA_BENCH=ON
	cmake --build $(BUILD) -j $(JOBS)
	bench/run.sh $(BUILD)

deps:
	@PACKAGES="$(PACKAGES)" tools/ensure-packages.sh

bench-deps:
	@PACKAGES="$(BENCH_PACKAGES)" tools/ensure-packages.sh

fuzz-deps:
	@PACKAGES="$(FUZZ_PACKAGES)" tools/ensure-packages.sh

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
