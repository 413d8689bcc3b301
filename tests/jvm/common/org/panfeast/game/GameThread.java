package org.panfeast.game;

import java.util.ArrayList;
import java.util.Iterator;
import java.util.List;

// The test host's game loop: the thread that calls run() steps the game a
// frame at a time and, between frames, runs what the host posted for that
// frame. So the host's callbacks reach the game on the game-loop thread, as
// a phone's host posts them to its game thread.
public final class GameThread {
    private static final class Task {
        final long due;
        final String key;
        final Runnable action;

        Task(long due, String key, Runnable action) {
            this.due = due;
            this.key = key;
            this.action = action;
        }
    }

    private static long frame = 0;
    private static final List<Task> tasks = new ArrayList<>();

    private GameThread() {}

    public static long frame() {
        return frame;
    }

    // Runs the action after that many frames; replaces a pending task of the key.
    public static void post(int afterFrames, String key, Runnable action) {
        cancel(key);
        tasks.add(new Task(frame + afterFrames, key, action));
    }

    public static void cancel(String key) {
        tasks.removeIf(task -> task.key.equals(key));
    }

    public static boolean isPending(String key) {
        return tasks.stream().anyMatch(task -> task.key.equals(key));
    }

    public static void run(int frames) {
        for (int i = 0; i < frames; ++i) {
            PanFeast.step(1);
            ++frame;
            List<Task> due = new ArrayList<>();
            for (Iterator<Task> it = tasks.iterator(); it.hasNext();) {
                Task task = it.next();
                if (task.due <= frame) {
                    due.add(task);
                    it.remove();
                }
            }
            for (Task task : due) {
                task.action.run();
            }
        }
    }

    public static void runSeconds(double seconds) {
        run((int) Math.round(seconds * 60));
    }

    public static void reset() {
        tasks.clear();
        frame = 0;
    }
}
