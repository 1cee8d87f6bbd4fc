# The two commands of the README: `make test` and `make run`; `make install` puts the program,
# its desktop entry and its file types below PREFIX (DESTDIR for staging).
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
TEST_DIR := build/test
RUN_DIR := build/release

.PHONY: test run deps bench install clean

deps:
	@bash scripts/deps.sh

test: deps
	cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKV2_SANITIZE=ON
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

run: deps
	cmake -S . -B $(RUN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build $(RUN_DIR) -j $(JOBS)
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY" ]; then echo "make run needs a display (DISPLAY or WAYLAND_DISPLAY)."; \
	elif [ -x $(RUN_DIR)/app/KV2Main ]; then $(RUN_DIR)/app/KV2Main; \
	else echo "The program KV2Main is not built yet: only the libraries and their tests exist."; fi

bench: deps
	cmake -S . -B $(RUN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build $(RUN_DIR) -j $(JOBS)
	@for b in $(RUN_DIR)/tests/*Bench; do echo "== $$b"; $$b; done

install: deps
	cmake -S . -B $(RUN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build $(RUN_DIR) -j $(JOBS)
	DESTDIR="$(DESTDIR)" cmake --install $(RUN_DIR)
	@if command -v update-mime-database >/dev/null; then update-mime-database "$(DESTDIR)$(PREFIX)/share/mime"; fi
	@if command -v update-desktop-database >/dev/null; then update-desktop-database "$(DESTDIR)$(PREFIX)/share/applications"; fi

clean:
	rm -rf build
