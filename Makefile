# The two commands of the README: `make test` and `make run`.
JOBS ?= $(shell nproc)
TEST_DIR := build/test
RUN_DIR := build/release

.PHONY: test run deps bench clean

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

clean:
	rm -rf build
