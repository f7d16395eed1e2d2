# SPDX-License-Identifier: MIT
# The two quick-start commands:
#   make run    installs what is missing, builds the two programs, lists the current directory
#   make test   installs what is missing, builds, runs every test
# (plus a sanitizer build of the unit tests, a ThreadSanitizer build of the
# directory tests and a short run of every fuzz program over its corpus). A bare `make` prints them.
#   make fuzz   runs every fuzz program for FUZZ_SECONDS each

# Building the programs needs only these; the tests need TEST_PACKAGES besides.
PACKAGES := cmake ninja-build g++ libncurses-dev
BENCH_PACKAGES := libbenchmark-dev hyperfine time liburing-dev
# Other listers timed beside ls where the distribution has them.
BENCH_PEER_PACKAGES := exa lsd
BUILD := build
ASAN_BUILD := build-asan
TSAN_BUILD := build-tsan
FUZZ_BUILD := build-fuzz
FUZZ_PACKAGES := clang libclang-rt-14-dev
FUZZ_SECONDS ?= 60
# In `make test`: every corpus input, then this many seconds of fuzzing each.
FUZZ_CHECK_SECONDS ?= 4
JOBS ?= $(shell nproc)
ARGS ?=
PREFIX ?= /usr/local
# A prefix given as ~/... (zsh passes PREFIX=~/.local on unexpanded).
INSTALL_PREFIX = $(patsubst ~%,$(HOME)%,$(PREFIX))
PACKAGE_BUILD := build-package
# GoogleTest, the terminal of the end-to-end tests, the manual page lint, the
# package test and the zsh completion test.
TEST_PACKAGES := libgtest-dev libgmock-dev tmux python3 ncurses-term groff-base mandoc man-db ansilove \
	dpkg-dev debhelper lintian file zsh
PACKAGE_PACKAGES := build-essential dpkg-dev debhelper
SCREENSHOT_PACKAGES := ansilove tmux python3
# CMake reads CXXFLAGS and LDFLAGS only when a tree is first configured, and
# CPPFLAGS never: each configure here hands it the environment's flags as
# they are now, so they reach every compile and link of every tree.
ENV_FLAGS = -DLUMA_CPPFLAGS="$$CPPFLAGS" -DCMAKE_C_FLAGS="$$CFLAGS" -DCMAKE_CXX_FLAGS="$$CXXFLAGS" \
	-DCMAKE_EXE_LINKER_FLAGS="$$LDFLAGS"
# Without the tests unless the tree has them already (make test), so that
# running and installing need no test package.
PROGRAMS_TESTING = $(if $(wildcard $(BUILD)/CMakeCache.txt),,-DBUILD_TESTING=OFF)

.PHONY: help run programs test build build-asan build-tsan build-fuzz install uninstall package screenshots \
	deps test-deps package-deps bench-deps fuzz-deps bench fuzz fuzz-check format clean
.DEFAULT_GOAL := help

help:
	@echo "Lumalister: a colour directory lister (lumalst) and its setup program (lumaset)."
	@echo
	@echo "Quick start:"
	@echo "  make run       installs what is missing, builds, lists the current directory"
	@echo "  make test      installs what is missing, builds, runs every test"
	@echo
	@echo "Also:"
	@echo "  make run ARGS=\"/S /2\"        list with switches"
	@echo "  make install PREFIX=~/.local  install (default prefix /usr/local)"
	@echo "  make uninstall PREFIX=~/.local  remove what make install put there"
	@echo "  make package                  build the Debian package in $(PACKAGE_BUILD)/"
	@echo "  make screenshots              render the README pictures into doc/images/"
	@echo "  make bench                    run the benchmarks"
	@echo "  make fuzz                     run every fuzz program for FUZZ_SECONDS each"

run: deps programs
	@$(BUILD)/bin/lumalst $(ARGS)

# Only what running and installing need: the two programs and the manual pages.
programs:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release $(PROGRAMS_TESTING) $(ENV_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target lumalst lumaset luma_docs

install: deps programs
	cmake --install $(BUILD) --prefix "$(abspath $(INSTALL_PREFIX))" --strip

# Every file that `make install` puts under the prefix, then the folders left empty.
uninstall: deps programs
	tools/uninstall.sh $(BUILD) "$(abspath $(INSTALL_PREFIX))"

# dpkg-buildpackage with debian/, on a copy of the tree (tools/package.sh).
package: deps package-deps
	tools/package.sh $(PACKAGE_BUILD) $(JOBS)

test: deps test-deps build build-asan build-tsan
	cd $(BUILD) && JOBS=$(JOBS) ctest --output-on-failure -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS) -L unit
	$(TSAN_BUILD)/bin/test_dos --gtest_brief=1
	$(TSAN_BUILD)/bin/test_lister --gtest_brief=1
	$(MAKE) fuzz-check

build:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON $(ENV_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

build-asan:
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLUMA_SANITIZE=ON \
		-DBUILD_TESTING=ON $(ENV_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)

# The threaded directory reads and the tests over them (dos, lister).
build-tsan:
	cmake -S . -B $(TSAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMA_TSAN=ON \
		-DBUILD_TESTING=ON $(ENV_FLAGS)
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target test_dos test_lister

build-fuzz:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DLUMA_FUZZ=ON $(ENV_FLAGS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets

fuzz: deps fuzz-deps build-fuzz
	fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

fuzz-check: deps fuzz-deps build-fuzz
	fuzz/run.sh --check $(FUZZ_BUILD) $(FUZZ_CHECK_SECONDS)

bench: deps bench-deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMA_BENCH=ON $(ENV_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)
	bench/run.sh $(BUILD)

deps:
	@PACKAGES="$(PACKAGES)" tools/ensure-packages.sh

# In a mount namespace of its own, on a fixture root (tools/screenshots.sh).
screenshots: deps programs
	@PACKAGES="$(SCREENSHOT_PACKAGES)" tools/ensure-packages.sh
	cmake --build $(BUILD) -j $(JOBS) --target set_settings
	tools/screenshots.sh $(BUILD)/bin doc/images

test-deps:
	@PACKAGES="$(TEST_PACKAGES)" tools/ensure-packages.sh

package-deps:
	@PACKAGES="$(PACKAGE_PACKAGES)" tools/ensure-packages.sh

bench-deps:
	@PACKAGES="$(BENCH_PACKAGES)" OPTIONAL_PACKAGES="$(BENCH_PEER_PACKAGES)" tools/ensure-packages.sh

fuzz-deps:
	@PACKAGES="$(FUZZ_PACKAGES)" tools/ensure-packages.sh

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD) $(PACKAGE_BUILD)
