# SPDX-License-Identifier: MIT
# The two quick-start commands:
#   make run    installs what is missing, builds, lists the current directory
#   make test   installs what is missing, builds, runs every test
# (plus a sanitizer build of the unit tests).

PACKAGES := cmake ninja-build g++ libgtest-dev libgmock-dev libncurses-dev tmux python3
BENCH_PACKAGES := libbenchmark-dev hyperfine time liburing-dev
BUILD := build
ASAN_BUILD := build-asan
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: run test build build-asan deps bench-deps bench format clean

run: deps build
	@$(BUILD)/bin/lumalst $(ARGS)

test: deps build build-asan
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS) -L unit

build:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS)

build-asan:
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLUMA_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)

bench: deps bench-deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMA_BENCH=ON
	cmake --build $(BUILD) -j $(JOBS)
	bench/run.sh $(BUILD)

deps:
	@PACKAGES="$(PACKAGES)" tools/ensure-packages.sh

bench-deps:
	@PACKAGES="$(BENCH_PACKAGES)" tools/ensure-packages.sh

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
