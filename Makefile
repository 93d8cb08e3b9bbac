# Thin wrapper over CMake: `make run` builds and starts korvat1 on your books, `make test` builds
# and runs every test.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# The books' directory of `make run` and `make run2`: BOOKS=DIR for any other (it must exist);
# by default the package's directory under the user's data directory, created when missing.
DEFAULT_BOOKS := $(if $(XDG_DATA_HOME),$(XDG_DATA_HOME),$(HOME)/.local/share)/korvatel
BOOKS ?= $(DEFAULT_BOOKS)

.PHONY: all build books run run2 test test-sanitized bench clean

all: build

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

books:
	@if [ "$(BOOKS)" = "$(DEFAULT_BOOKS)" ]; then mkdir -p "$(BOOKS)"; fi

run: build books
	@echo "korvat1 on the books in $(BOOKS)"
	@./$(BUILD)/books/korvat1 "$(BOOKS)"

run2: build books
	@echo "korvat2 on the books in $(BOOKS)"
	@./$(BUILD)/reports/korvat2 "$(BOOKS)"

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The whole suite once more, built with AddressSanitizer and UndefinedBehaviorSanitizer.
SANITIZED ?= build-sanitized
test-sanitized:
	cmake -S . -B $(SANITIZED) -DCMAKE_BUILD_TYPE=Debug -DKORVAT_BENCH=OFF \
	  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined" >/dev/null
	cmake --build $(SANITIZED) -j $(JOBS)
	UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir $(SANITIZED) --output-on-failure -j $(JOBS)

# The benchmark at full size (BENCH_ARGS=--quick for a short smoke run).
bench:
	BUILD=$(BUILD) bench/run.sh $(BENCH_ARGS)

clean:
	rm -rf $(BUILD) $(SANITIZED)
