# SPDX-FileCopyrightText: 2026 Varnholt developers
# SPDX-License-Identifier: MIT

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

.PHONY: run test package deps build clean

# `make run` needs what builds and starts the program; the rest want the test stack too.
deps:
	@scripts/install-deps test

build: deps
	@scripts/build release $(JOBS)

run:
	@scripts/install-deps run
	@scripts/build program $(JOBS) varnholt
	@scripts/run-program

test: deps
	@scripts/run-tests $(JOBS) $(PRESETS)

package: build
	@cmake --build --preset release --target package

clean:
	rm -rf build
