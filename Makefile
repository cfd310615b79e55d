# The two everyday commands: `make run` plays the game, `make test` builds and runs every test.
PRESET ?= default
JOBS ?= $(shell nproc)
ifeq ($(CI),true)
  WERROR := -DBT_WERROR=ON
endif

.PHONY: run test build game configure setup bench asan tsan fuzz soak clean screenshots web web-test web-bench

setup:
	@bash scripts/setup

configure: setup
	cmake --preset $(PRESET) $(WERROR) >/dev/null

# Everything: the game, the tests and the benchmarks.
build: configure
	cmake --build --preset $(PRESET) -j $(JOBS)

# The game alone, for playing it.
game: configure
	cmake --build --preset $(PRESET) -j $(JOBS) --target barktown

# With a display the window opens; without one the headless demo plays.
run: game
	./build/$(PRESET)/src/barktown $(ARGS)

# The README's pictures: each script under scripts/screenshots plays the game to a state,
# which is drawn at 1280x720 into docs/images/<script>.png. Without a display, on an Xvfb.
SHOT_X := $(if $(or $(DISPLAY),$(WAYLAND_DISPLAY)),,xvfb-run -a -s "-screen 0 1280x720x24")
screenshots: game
	@mkdir -p build/$(PRESET)/screenshot-data
	@for s in scripts/screenshots/*.scn; do \
	  name=$$(basename $$s .scn); data=build/$(PRESET)/screenshot-data/$$name; \
	  rm -rf $$data; \
	  echo "screenshots: docs/images/$$name.png"; \
	  SDL_AUDIODRIVER=dummy $(SHOT_X) ./build/$(PRESET)/src/barktown --seed 1 --data-dir $$data \
	    --script $$s --screenshot docs/images/$$name.png >$$data.log 2>&1 \
	    || { cat $$data.log; exit 1; }; \
	done

test: build
	ctest --preset $(PRESET) -j $(JOBS)

asan:
	$(MAKE) test PRESET=asan

# ThreadSanitizer over every test: the advert SDK stand-in's thread, the navigation bake's pool
# and the rest. The display tests run on an Xvfb; only Mesa's software driver is suppressed
# (tests/tsan.supp).
tsan: setup
	cmake --preset tsan >/dev/null
	cmake --build --preset tsan -j $(JOBS)
	ctest --preset tsan -j $(JOBS)

# libFuzzer over the content loader and the scenario parser, FUZZ_SECONDS each (clang's build,
# build/fuzz; installs clang first if it is missing).
FUZZ_SECONDS ?= 60
fuzz:
	@bash scripts/setup fuzz
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)
	bash scripts/fuzz $(FUZZ_SECONDS)

# The web page in build/web/ (index.html, barktown.js, .wasm, .data): emscripten, with the
# libraries built once from Debian's sources into build/web-deps (see scripts/web-deps).
# Serve the folder and open it: python3 -m http.server -d build/web 8000.
web:
	@bash scripts/setup web
	bash scripts/web-deps
	cmake --preset web >/dev/null
	cmake --build --preset web -j $(JOBS)

# The long runs, outside `make test`: 1,000 kill -9 of a settings store write burst, a monkey
# of 100,000 random player actions, the fuzz targets for 10 minutes each once `make fuzz`
# has built them, and pairs of games started together on one data folder (see scripts/soak).
soak: build
	bash scripts/soak build/$(PRESET)

bench: build
	bash bench/run

clean:
	rm -rf build

# The web build (build/web/) played in headless Chromium; screenshots in build/web-test/.
web-test: web
	bash scripts/web-test

# The web build's benchmark page in headless Chromium: frames in the busiest level, store syncs.
web-bench: web
	cmake --build --preset web -j $(JOBS) --target frame_bench
	bash scripts/web-test --bench
