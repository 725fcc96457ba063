# Two commands do all the set-up: `make run` and `make test`.
BUILD   ?= build
JOBS    ?= $(shell nproc)
CMAKE_FLAGS ?=
ifeq ($(CI),true)
CMAKE_FLAGS += -DTRIVOLUTE_WERROR=ON
endif
# The suite and the benchmarks are built only on request: the program needs neither GoogleTest
# nor Google Benchmark.
TEST_FLAGS = -DBUILD_TESTING=ON -DTRIVOLUTE_BENCHMARKS=ON
XVFB = $(CURDIR)/scripts/xvfb.sh

.PHONY: all setup build build-all run test bench asan screenshot fuzz install clean web web-serve web-bench

all: build

setup:
	@./scripts/install-deps.sh

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: setup $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/trivolute

# The build with the suite and the benchmarks switched on (kept on in $(BUILD) from then on).
build-all: setup
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) $(TEST_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

# The web page (web/): the pure computation compiled with emscripten in $(BUILD)/wasm, the page
# put together in $(BUILD)/web. emscripten's own JavaScript tools find their modules (acorn) in
# Debian's folder, also under a node that is not Debian's.
export NODE_PATH ?= /usr/share/nodejs
WEB_PAGE = $(CURDIR)/$(BUILD)/web
PORT ?= 8020

web/node_modules/.package-lock.json: web/package-lock.json
	cd web && npm ci --no-audit --no-fund

web: setup web/node_modules/.package-lock.json
	emcmake cmake -S web -B $(BUILD)/wasm -DTRIVOLUTE_WEB_OUTPUT=$(WEB_PAGE) $(CMAKE_FLAGS)
	cmake --build $(BUILD)/wasm -j $(JOBS)

# Serves the page on localhost (PORT, default 8020) and prints its address.
web-serve: web
	node web/serve.mjs $(WEB_PAGE) $(PORT)

# The page's figures in headless chromium: size over the wire, first preview, slider to preview.
web-bench: web
	node bench/web_figures.mjs $(WEB_PAGE)

# The whole suite under ctest; every test gets a display from one Xvfb server. The page's tests
# (ctest label web) drive headless chromium on the page built by `web`.
test: build-all web
	cd $(BUILD) && $(XVFB) ctest --output-on-failure -j $(JOBS)

bench: build-all
	@for b in $(BUILD)/bench/*_bench; do echo "== $$b"; $(XVFB) $$b || exit 1; done

# docs/screenshot.png from the built program, on its own Xvfb server with default settings.
screenshot: build
	./scripts/screenshot.sh $(BUILD)/trivolute docs/screenshot.png

# The program, the libraries it opens when a use needs them (the window, the inscription stage,
# the pictures and sheets, the sky stage), and its desktop entry under $(PREFIX); DESTDIR stages the tree for a
# package.
PREFIX ?= /usr/local
install: build
	install -d $(DESTDIR)$(PREFIX)/bin $(DESTDIR)$(PREFIX)/share/applications
	install -m 755 $(BUILD)/trivolute $(DESTDIR)$(PREFIX)/bin/trivolute
	install -d $(DESTDIR)$(PREFIX)/lib/trivolute
	install -m 644 $(BUILD)/libtrivolute_window.so $(DESTDIR)$(PREFIX)/lib/trivolute/libtrivolute_window.so
	install -m 644 $(BUILD)/libtrivolute_inscribe.so $(DESTDIR)$(PREFIX)/lib/trivolute/libtrivolute_inscribe.so
	install -m 644 $(BUILD)/libtrivolute_show.so $(DESTDIR)$(PREFIX)/lib/trivolute/libtrivolute_show.so
	install -m 644 $(BUILD)/libtrivolute_sky_stage.so $(DESTDIR)$(PREFIX)/lib/trivolute/libtrivolute_sky_stage.so
	install -m 644 packaging/trivolute.desktop $(DESTDIR)$(PREFIX)/share/applications/trivolute.desktop

# The suite again with address and undefined-behaviour sanitizers.
asan: setup
	cmake -S . -B $(BUILD)-asan $(CMAKE_FLAGS) $(TEST_FLAGS) -DTRIVOLUTE_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
	cmake --build $(BUILD)-asan -j $(JOBS)
	cd $(BUILD)-asan && $(XVFB) ctest --output-on-failure -j $(JOBS)

# The settings fuzzer (libFuzzer with address and undefined-behaviour sanitizers, clang), built
# through CMake in $(BUILD)-fuzz, run for FUZZ_SECONDS seconds from the seeds in fuzz/corpus/;
# new inputs and failures stay in $(BUILD)-fuzz.
FUZZ_SECONDS ?= 60
FUZZ_CXX ?= clang++
FUZZ_CC ?= clang
fuzz: setup
	cmake -S . -B $(BUILD)-fuzz -DTRIVOLUTE_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_CXX_COMPILER=$(FUZZ_CXX) -DCMAKE_C_COMPILER=$(FUZZ_CC)
	cmake --build $(BUILD)-fuzz -j $(JOBS) --target settings_fuzz
	mkdir -p $(BUILD)-fuzz/corpus
	./$(BUILD)-fuzz/fuzz/settings_fuzz -max_total_time=$(FUZZ_SECONDS) -timeout=10 -print_final_stats=1 \
		-dict=fuzz/settings.dict -artifact_prefix=$(BUILD)-fuzz/ $(BUILD)-fuzz/corpus fuzz/corpus

clean:
	rm -rf $(BUILD) $(BUILD)-asan $(BUILD)-fuzz
