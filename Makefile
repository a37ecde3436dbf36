# Lading: `make demo` and `make test` set up a fresh Debian machine, build and run.
# Build folders: build/native (tools and unit tests, sanitizers), build/win32 (engine,
# uninstaller, Windows tests), build/fuzz (libFuzzer targets), build/release (the lading tool
# with engine.exe and uninstaller.exe built in; `make install`, `make deb`).
JOBS ?= $(shell nproc)
ROOT := $(abspath .)
PREFIX ?= /usr/local

.PHONY: all bootstrap build native win32 fuzz release install deb test demo bench clean

all: build

bootstrap:
	@scripts/bootstrap

build: bootstrap native win32 release fuzz

native:
	@cmake -S . -B build/native -DCMAKE_BUILD_TYPE=Debug -DLADING_SANITIZE=ON \
	  -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ >/dev/null
	@cmake --build build/native -j $(JOBS) -- --no-print-directory -s

win32:
	@cmake -S . -B build/win32 -DCMAKE_TOOLCHAIN_FILE=$(ROOT)/cmake/i686-w64-mingw32.cmake \
	  -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build build/win32 -j $(JOBS) -- --no-print-directory -s

fuzz:
	@cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLADING_FUZZ=ON \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
	@cmake --build build/fuzz -j $(JOBS) -- --no-print-directory -s

release: win32
	@cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release \
	  -DLADING_EMBED_DIR=$(ROOT)/build/win32/bin >/dev/null
	@cmake --build build/release -j $(JOBS) --target lading -- --no-print-directory -s

install: release
	@cmake --install build/release --prefix $(PREFIX) --component lading

deb: release
	@scripts/make-deb build/release build

test: build
	@scripts/run-tests

demo: bootstrap native win32 release
	@scripts/demo

bench: bootstrap win32 release
	@cmake --build build/release -j $(JOBS) --target stream_bench -- --no-print-directory -s
	@scripts/bench
	@scripts/bench-lading
	@scripts/bench-install
	@scripts/bench-delta

clean:
	rm -rf build/native build/win32 build/fuzz build/release build/wine
