# The two commands of the README:
#   make run    installs what is missing, builds the program and starts it
#   make test   installs what is missing, builds everything and runs the whole test suite
#   make package builds the Debian package (build/release/varnholt_*.deb)
# PRESETS picks which builds `make test` runs (release, then the sanitizer build).
# Under CI the same builds treat every warning as an error (the ci- presets).
ifneq ($(filter-out false,$(CI)),)
PRESETS ?= ci-release ci-asan
endif
PRESETS ?= release asan
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# The builds are CMake's makefiles run by make below this one: without this, each of them
# announces every directory it enters and leaves.
MAKEFLAGS += --no-print-directory

.PHONY: run test package deps build clean

deps:
	@scripts/install-deps

build: deps
	@scripts/build release $(JOBS)

run: deps
	@scripts/build release $(JOBS) varnholt
	@scripts/run-program

test: deps
	@scripts/run-tests $(JOBS) $(PRESETS)

package: build
	@cmake --build --preset release --target package

clean:
	rm -rf build
