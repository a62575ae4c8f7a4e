# The two commands of the README:
#   make run    installs what is missing, builds and starts Varnholt
#   make test   installs what is missing, builds and runs the whole test suite
#   make package builds the Debian package (build/release/varnholt_*.deb)
# PRESETS picks which builds `make test` runs (release, then the sanitizer build).
PRESETS ?= release asan
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run test package deps build clean

deps:
	@scripts/install-deps

build: deps
	@scripts/build release $(JOBS)

run: build
	@scripts/run-program

test: deps
	@scripts/run-tests $(JOBS) $(PRESETS)

package: build
	@cmake --build --preset release --target package

clean:
	rm -rf build
