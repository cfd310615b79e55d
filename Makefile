# The two everyday commands: `make run` plays the game, `make test` builds and runs every test.
PRESET ?= default
JOBS ?= $(shell nproc)
ifeq ($(CI),true)
  WERROR := -DBT_WERROR=ON
endif

.PHONY: run test build setup bench asan tsan clean screenshots

setup:
	@bash scripts/setup

build: setup
	cmake --preset $(PRESET) $(WERROR) >/dev/null
	cmake --build --preset $(PRESET) -j $(JOBS)

# With a display the window opens; without one the headless demo plays.
run: build
	./build/$(PRESET)/src/barktown $(ARGS)

# The README's pictures: each script under scripts/screenshots plays the game to a state,
# which is drawn at 1280x720 into docs/images/<script>.png. Without a display, on an Xvfb.
SHOT_X := $(if $(or $(DISPLAY),$(WAYLAND_DISPLAY)),,xvfb-run -a -s "-screen 0 1280x720x24")
screenshots: build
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

# ThreadSanitizer over the advert code, the one part of the game with a thread of its own (the
# SDK stand-in's): builds only what its tests need, since a TSan build is slow, and runs them.
tsan: setup
	cmake --preset tsan >/dev/null
	cmake --build --preset tsan -j $(JOBS)
	ctest --preset tsan -j $(JOBS)

bench: build
	bash bench/run

clean:
	rm -rf build
