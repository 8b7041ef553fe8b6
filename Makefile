# Shortcuts over CMake.  `make run` builds and starts the game; `make test`
# builds and runs every test headless.
BUILD ?= build
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
GAMES_LAYOUT ?= OFF
FUZZ_SECONDS ?= 12

# The real-time runs are logged through tee: pipefail keeps their status.
SHELL := bash
.SHELLFLAGS := -o pipefail -c
RETRIES_USED = tests/scripts/retries_used.sh

.PHONY: all deps configure build run test test-fuzz test-sanitize bench install deb deb-clean-check clean web web-run

all: build

deps:
	@scripts/setup-deps.sh

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=$(PREFIX) \
	  -DVANTOREL_GAMES_LAYOUT=$(GAMES_LAYOUT)

build: configure
	cmake --build $(BUILD) -j$(JOBS)

run: build
	scripts/run-game.sh $(BUILD)

# The web version: the page in $(BUILD)/web (any static server serves it)
# and vantorel-sim.js for node, built with emscripten from the native
# build's data.  web-run serves the page on 127.0.0.1 (WEB_PORT, default 8640).
WEB_PORT ?= 8640
web: build
	JOBS=$(JOBS) scripts/build-web.sh $(BUILD)

web-run: web
	scripts/serve-web.sh $(BUILD)/web $(WEB_PORT)

# Tests that run in real time (a real window, captured audio, the real
# game under faults) go one at a time after the rest, so that a busy
# machine does not starve them; a timing miss gets one more try, and the
# last line of the run says which tests needed it.
REALTIME = window|audio|faults

test: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS) -LE '$(REALTIME)'
	cd $(BUILD) && ctest --output-on-failure -L '$(REALTIME)' --repeat until-pass:2 | tee Testing/realtime.log
	$(MAKE) test-fuzz
	$(MAKE) test-sanitize
	@$(RETRIES_USED) $(BUILD)/Testing/realtime.log $(BUILD)-asan/Testing/realtime.log

# Every file reader under libFuzzer for a bounded time (about a minute).
test-fuzz: deps
	tests/fuzz/run-fuzzers.sh $(BUILD)/fuzz $(FUZZ_SECONDS)

# The same suite built with AddressSanitizer and UndefinedBehaviorSanitizer.
# Leaks inside system libraries are suppressed by name; ours are reported.
test-sanitize: export LSAN_OPTIONS = suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0
test-sanitize: deps
	cmake -S . -B $(BUILD)-asan -DCMAKE_BUILD_TYPE=Debug -DVANTOREL_SANITIZE=ON -DVANTOREL_BENCH=OFF
	cmake --build $(BUILD)-asan -j$(JOBS)
	cd $(BUILD)-asan && ctest --output-on-failure -j$(JOBS) -LE '$(REALTIME)'
	cd $(BUILD)-asan && ctest --output-on-failure -L 'audio|faults' -LE window --repeat until-pass:2 | tee Testing/realtime.log

bench: build
	$(BUILD)/bench/vantorel_bench
	bench/video_render.sh $(BUILD)
	bench/pacing.sh $(BUILD)
	bench/idle_cpu.sh $(BUILD)
	bench/sim_speed.sh $(BUILD)

# The prefix and layout are configured in (the game and its man page name
# the data folder), so install goes where the build was configured for.
install: build
	cmake --install $(BUILD)

# The Debian package, built with Debian's tools (debian/) in a tree of its
# own inside $(BUILD): $(BUILD)/vantorel_VERSION_ARCH.deb.
deb: deps
	scripts/build-deb.sh $(BUILD)

# The package on a Debian 12 with nothing else installed: a bookworm root
# made with debootstrap, where apt-get installs the package, the game and
# the sim run and purging leaves nothing.  As root, by hand (it downloads a
# system; not part of `make test`).  MIRROR= picks another Debian mirror.
deb-clean-check: build
	tests/install/clean_install.sh $(BUILD) .

clean:
	rm -rf $(BUILD) $(BUILD)-asan
