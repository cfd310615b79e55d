# The two everyday commands: `make run` plays the game, `make test` builds and runs every test.
PRESET ?= default
JOBS ?= $(shell nproc)
ifeq ($(CI),true)
  WERROR := -DBT_WERROR=ON
endif

.PHONY: run test build setup bench asan clean

setup:
	@bash scripts/setup

build: setup
	cmake --preset $(PRESET) $(WERROR) >/dev/null
	cmake --build --preset $(PRESET) -j $(JOBS)

run: build
	./build/$(PRESET)/src/barktown $(ARGS)

test: build
	ctest --preset $(PRESET) -j $(JOBS)

asan:
	$(MAKE) test PRESET=asan

bench: build
	bash bench/run

clean:
	rm -rf build
